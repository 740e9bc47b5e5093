#include "platform/linux/launcher_badge_linux.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>

namespace ardesia::platform {
namespace {

constexpr const char* kObjectPath = "/it/ardesia/desktop/launcher";
constexpr const char* kInterface = "com.canonical.Unity.LauncherEntry";

}  // namespace

bool LauncherBadge::set_badge(const std::string&, const ports::Image&, std::uint32_t count) {
  return update(count, true);
}

bool LauncherBadge::clear_badge(const std::string&) { return update(0, false); }

bool LauncherBadge::update(std::uint32_t count, bool visible) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  QDBusMessage signal = QDBusMessage::createSignal(kObjectPath, kInterface, "Update");
  const QVariantMap properties{
      {QStringLiteral("count"), QVariant::fromValue(static_cast<qint64>(count))},
      {QStringLiteral("count-visible"), visible},
  };
  signal << QString::fromStdString(app_uri_) << properties;
  return bus.send(signal);
}

}  // namespace ardesia::platform
