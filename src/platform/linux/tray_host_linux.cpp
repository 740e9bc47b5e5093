#include "platform/linux/tray_host_linux.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <string>

// Xlib's macros clash with Qt's names: after Qt.
#include <X11/Xlib.h>

namespace ardesia::platform {
namespace {

const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
// Bound on the one blocking read, at start: Qt makes the same call there.
constexpr int kStartBoundMs = 1000;

QDBusMessage host_question() {
  auto message = QDBusMessage::createMethodCall(kWatcher, kWatcherPath,
                                                QStringLiteral("org.freedesktop.DBus.Properties"),
                                                QStringLiteral("Get"));
  message.setArguments({kWatcher, QStringLiteral("IsStatusNotifierHostRegistered")});
  return message;
}

bool host_answer(const QDBusMessage& reply) {
  return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
         reply.arguments().constFirst().value<QDBusVariant>().variant().toBool();
}

}  // namespace

void TrayHosts::DisplayCloser::operator()(_XDisplay* display) const { XCloseDisplay(display); }

TrayHosts::TrayHosts(QDBusConnection bus, bool xembed)
    : bus_(std::move(bus)), watcher_(kWatcher, bus_, QDBusServiceWatcher::WatchForOwnerChange) {
  if (bus_.isConnected()) {
    host_registered_ = host_answer(bus_.call(host_question(), QDBus::Block, kStartBoundMs));
    status_notifier_ = host_registered_;
    connect(&watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& new_owner) {
              // Gone, the host is gone with it at once: a close right after must not hide.
              if (new_owner.isEmpty()) {
                host_registered_ = false;
              } else {
                read_host();
              }
            });
    for (const char* signal : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"}) {
      bus_.connect(kWatcher, kWatcherPath, kWatcher, QString::fromLatin1(signal), this,
                   SLOT(read_host()));
    }
  }
  if (xembed && !status_notifier_) display_.reset(XOpenDisplay(nullptr));
}

TrayHosts::~TrayHosts() = default;

void TrayHosts::read_host() {
  auto* call = new QDBusPendingCallWatcher(bus_.asyncCall(host_question()), this);
  connect(call, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* done) {
    done->deleteLater();
    host_registered_ = host_answer(done->reply());
  });
}

bool TrayHosts::present() const {
  if (status_notifier_) return host_registered_;
  if (!display_) return false;
  // An XEmbed tray owns _NET_SYSTEM_TRAY_S<screen>.
  // https://specifications.freedesktop.org/systemtray-spec/latest/
  Display* display = display_.get();
  const std::string selection = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(display));
  return XGetSelectionOwner(display, XInternAtom(display, selection.c_str(), False)) != 0;
}

}  // namespace ardesia::platform
