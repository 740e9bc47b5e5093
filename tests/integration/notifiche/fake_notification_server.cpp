#include "fake_notification_server.h"

#include <algorithm>

namespace ardesia::testing {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

}  // namespace

FakeNotificationServer::FakeNotificationServer(QDBusConnection bus, QStringList capabilities)
    : bus_(std::move(bus)), capabilities_(std::move(capabilities)) {}

FakeNotificationServer::~FakeNotificationServer() {
  bus_.unregisterService(kService);
  bus_.unregisterObject(kPath);
}

bool FakeNotificationServer::start() {
  return bus_.registerVirtualObject(kPath, this) && bus_.registerService(kService);
}

int FakeNotificationServer::count(const QString& member) const {
  return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&member](const auto& call) {
    return call.member() == member;
  }));
}

QVariantList FakeNotificationServer::last_notify() const {
  for (auto it = calls_.rbegin(); it != calls_.rend(); ++it) {
    if (it->member() == QStringLiteral("Notify")) return it->arguments();
  }
  return {};
}

bool FakeNotificationServer::invoke(uint id, const QString& key) {
  auto signal = QDBusMessage::createSignal(kPath, kService, QStringLiteral("ActionInvoked"));
  signal << id << key;
  return bus_.send(signal);
}

QString FakeNotificationServer::introspect(const QString&) const { return {}; }

QDBusMessage FakeNotificationServer::answer(const QDBusMessage& call) {
  if (call.member() == QStringLiteral("GetCapabilities")) {
    return call.createReply(QVariant(capabilities_));
  }
  if (call.member() == QStringLiteral("Notify")) return call.createReply(QVariant(next_id_++));
  return call.createErrorReply(QDBusError::UnknownMethod, call.member());
}

bool FakeNotificationServer::handleMessage(const QDBusMessage& message,
                                           const QDBusConnection& connection) {
  if (message.type() != QDBusMessage::MethodCallMessage) return false;
  calls_.push_back(message);
  switch (mode_) {
    case Mode::Stall:
      held_.push_back(message);
      break;
    case Mode::Refuse:
      if (message.member() == QStringLiteral("Notify")) {
        connection.send(message.createErrorReply(QDBusError::InvalidArgs, "rifiutata"));
        break;
      }
      connection.send(answer(message));
      break;
    case Mode::Answer:
      connection.send(answer(message));
      break;
  }
  return true;
}

void FakeNotificationServer::answer_held() {
  for (const auto& call : std::exchange(held_, {})) bus_.send(answer(call));
}

}  // namespace ardesia::testing
