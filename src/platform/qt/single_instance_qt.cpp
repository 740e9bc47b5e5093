#include "platform/qt/single_instance_qt.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <algorithm>

namespace ardesia::qt {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

int remaining_ms(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
  return static_cast<int>(std::clamp<long long>(left, 1, 60'000));
}

// One incoming connection: a launch frame, read in pieces as it arrives
// (read_launch_frame). A refused frame is answered kLaunchRefused; one that
// is late is dropped with no answer. Neither has any effect.
void read_launch(QLocalSocket* socket, const std::function<void(Launch)>& on_launch) {
  auto* timer = new QTimer(socket);
  timer->setSingleShot(true);
  QObject::connect(timer, &QTimer::timeout, socket, [socket] {
    socket->abort();
    socket->deleteLater();
  });
  QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
  auto buffer = std::make_shared<QByteArray>();
  auto refuse = [socket] {
    socket->write(&kLaunchRefused, 1);
    socket->flush();
    socket->disconnectFromServer();
  };
  QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, buffer, refuse, on_launch] {
    if (socket->state() != QLocalSocket::ConnectedState) return;
    auto reading =
        read_launch_frame({buffer->constData(), static_cast<std::size_t>(buffer->size())});
    while (reading.missing > 0 && socket->bytesAvailable() > 0) {
      buffer->append(socket->read(static_cast<qsizetype>(reading.missing)));
      reading = read_launch_frame({buffer->constData(), static_cast<std::size_t>(buffer->size())});
    }
    if (reading.missing > 0) return;
    if (!reading.launch || socket->bytesAvailable() > 0) return refuse();
    buffer->clear();
    socket->write(&kLaunchAccepted, 1);
    socket->flush();
    socket->disconnectFromServer();
    on_launch(std::move(*reading.launch));
  });
  timer->start(kLaunchReadLimit);
}

class LockFileLock final : public InstanceLock {
 public:
  explicit LockFileLock(QLockFile& file) : file_(file) {}
  bool try_lock() override { return file_.tryLock(0); }
  void unlock() override { file_.unlock(); }

 private:
  QLockFile& file_;
};

}  // namespace

SingleInstance::SingleInstance(InstancePlace place)
    : place_(std::move(place)), lock_(place_.lock_file) {
  // The lock is held for the whole run; only a dead holder makes it stale.
  lock_.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

SingleInstance::Role SingleInstance::claim(const Launch& self) {
  LockFileLock lock(lock_);
  return claim_instance(
      encode_launch(self), Clock::now() + kHandoverPatience,
      [this](std::string_view frame, Clock::time_point deadline) {
        return hand_over(QByteArray(frame.data(), static_cast<qsizetype>(frame.size())), deadline);
      },
      lock);
}

Handover SingleInstance::hand_over(const QByteArray& frame, Clock::time_point deadline) {
  QLocalSocket socket;
  socket.connectToServer(place_.server_name);
  if (!socket.waitForConnected(remaining_ms(deadline))) return Handover::NoServer;
  if (!ready_to_hand_over(socket)) return Handover::Refused;
  socket.write(frame);
  while (socket.bytesToWrite() > 0) {
    if (!socket.waitForBytesWritten(remaining_ms(deadline))) {
      return socket.state() == QLocalSocket::ConnectedState ? Handover::Unanswered
                                                            : Handover::Dropped;
    }
  }
  while (socket.bytesAvailable() == 0) {
    if (!socket.waitForReadyRead(remaining_ms(deadline))) {
      if (socket.state() != QLocalSocket::ConnectedState) return Handover::Dropped;
      if (Clock::now() >= deadline) return Handover::Unanswered;
    }
  }
  char answer = 0;
  socket.getChar(&answer);
  return answer == kLaunchAccepted ? Handover::Accepted : Handover::Refused;
}

bool SingleInstance::listen(std::function<void(Launch)> on_launch) {
  on_launch_ = std::move(on_launch);
  server_ = std::make_unique<QLocalServer>();
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  // Holding the lock, any socket file there is a crashed instance's.
  QLocalServer::removeServer(place_.server_name);
  if (!server_->listen(place_.server_name)) {
    server_.reset();
    return false;
  }
  QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(),
                   [this] { accept_connections(); });
  // A process started by a restart must not hand its launch to this one.
  QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, server_.get(),
                   [this] { server_->close(); });
  return true;
}

void SingleInstance::accept_connections() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    read_launch(socket, on_launch_);
  }
}

}  // namespace ardesia::qt
