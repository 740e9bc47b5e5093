#pragma once

#include <string_view>

namespace ardesia::platform {

// Whether the program lives in a Wayland session: it shows its windows
// through Qt's wayland platform, or the session is Wayland's (the program
// forced onto XWayland, where X key grabs fire only while an X program has
// the focus and X trays hold no Wayland window).
bool wayland_session(std::string_view qt_platform, std::string_view wayland_display,
                     std::string_view session_type);

}  // namespace ardesia::platform
