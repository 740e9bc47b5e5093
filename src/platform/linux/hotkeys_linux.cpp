#include "platform/linux/hotkeys_linux.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <cstdlib>
#include <string_view>

#include "platform/linux/hotkeys_portal_linux.h"
#include "platform/linux/hotkeys_x11.h"
#include "platform/linux/session_type_linux.h"

namespace ardesia::platform {

std::unique_ptr<ports::GlobalShortcuts> make_global_shortcuts() {
  const auto variable = [](const char* name) {
    const char* value = std::getenv(name);
    return std::string_view(value != nullptr ? value : "");
  };
  const std::string platform = QGuiApplication::platformName().toStdString();
  if (wayland_session(platform, variable("WAYLAND_DISPLAY"), variable("XDG_SESSION_TYPE"))) {
    return std::make_unique<PortalShortcuts>(QDBusConnection::sessionBus());
  }
  return make_x11_hotkeys();
}

}  // namespace ardesia::platform
