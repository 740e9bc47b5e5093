#include "platform/qt/single_instance_qt.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <algorithm>
#include <thread>

namespace ardesia::qt {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How long a second launch keeps trying to reach or become the instance: long
// enough for an instance that is still starting or just exiting (restart).
constexpr auto kClaimPatience = std::chrono::seconds(10);
constexpr auto kRetryPause = milliseconds(20);
// A connection must deliver its whole message within this time.
constexpr int kReadTimeoutMs = 3000;

int remaining_ms(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
  return static_cast<int>(std::clamp<long long>(left, 1, 60'000));
}

// One incoming connection: a length-prefixed message, read in pieces as it
// arrives. Anything malformed, oversized or late closes the connection with
// no effect.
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
    buffer->append(socket->read(static_cast<qsizetype>(4 + kMaxLaunchBytes + 1) - buffer->size()));
    if (buffer->size() < 4) return;
    const std::size_t length = launch_length({buffer->constData(), 4});
    if (length == 0 || length > kMaxLaunchBytes) return refuse();
    const auto total = static_cast<qsizetype>(4 + length);
    if (buffer->size() < total) return;
    if (buffer->size() > total || socket->bytesAvailable() > 0) return refuse();
    auto launch = decode_launch({buffer->constData() + 4, length});
    if (!launch) return refuse();
    buffer->clear();
    socket->write(&kLaunchAccepted, 1);
    socket->flush();
    socket->disconnectFromServer();
    on_launch(std::move(*launch));
  });
  timer->start(kReadTimeoutMs);
}

}  // namespace

SingleInstance::SingleInstance(InstancePlace place)
    : place_(std::move(place)), lock_(place_.lock_file) {
  // The lock is held for the whole run; only a dead holder makes it stale.
  lock_.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

SingleInstance::Role SingleInstance::claim(const Launch& self) {
  const QByteArray frame = QByteArray::fromStdString(encode_launch(self));
  const auto deadline = Clock::now() + kClaimPatience;
  for (;;) {
    switch (hand_over(frame, deadline)) {
      case Handover::Accepted:
      case Handover::Unanswered:  // it sits in the instance's socket
        return Role::HandedOver;
      case Handover::Refused:
        return Role::Unreachable;
      case Handover::NoServer:
      case Handover::Dropped:  // the instance is going away
        break;
    }
    if (lock_.tryLock(0)) {
      // A server that still answers belongs to an instance whose lock file
      // was lost (removed by hand, or its holder misjudged as gone).
      switch (hand_over(frame, deadline)) {
        case Handover::Accepted:
        case Handover::Unanswered:
          lock_.unlock();
          return Role::HandedOver;
        case Handover::Refused:
          lock_.unlock();
          return Role::Unreachable;
        case Handover::NoServer:
        case Handover::Dropped:
          return Role::Primary;
      }
    }
    if (Clock::now() >= deadline) return Role::Unreachable;
    std::this_thread::sleep_for(kRetryPause);
  }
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
