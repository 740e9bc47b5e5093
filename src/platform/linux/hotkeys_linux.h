#pragma once

#include <memory>

#include "ports/hotkeys.h"

namespace ardesia::platform {

// The portal's shortcuts on the session bus in a Wayland session, else X11
// key grabs. After the Qt application exists.
std::unique_ptr<ports::GlobalShortcuts> make_global_shortcuts();

}  // namespace ardesia::platform
