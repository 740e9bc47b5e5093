#pragma once

#include <memory>
#include <string_view>

#include "ports/hotkeys.h"

namespace ardesia::platform {

// Whether shortcuts must go through the desktop portal: the program shows
// its windows through Qt's wayland platform, or runs in a Wayland session
// (forced onto XWayland, where X key grabs fire only while an X program has
// the focus). Elsewhere the X server's key grabs serve.
bool wayland_session(std::string_view qt_platform, std::string_view wayland_display,
                     std::string_view session_type);

// The portal's shortcuts on the session bus in a Wayland session, else X11
// key grabs. After the Qt application exists.
std::unique_ptr<ports::GlobalShortcuts> make_global_shortcuts();

}  // namespace ardesia::platform
