#include "platform/linux/session_type_linux.h"

namespace ardesia::platform {

bool wayland_session(std::string_view qt_platform, std::string_view wayland_display,
                     std::string_view session_type) {
  // "wayland-egl" and the like name the same platform.
  if (qt_platform == "wayland" || qt_platform.starts_with("wayland-")) return true;
  return !wayland_display.empty() && session_type == "wayland";
}

}  // namespace ardesia::platform
