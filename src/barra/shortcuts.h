#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ports/hotkeys.h"

namespace ardesia {
class App;
}

namespace ardesia::barra {

// The shortcut texts, in the shell's syntax, in registration order.
std::vector<std::string_view> global_shortcut_texts();

// Installs the handler on the global-shortcut facility. Once, before
// register_global_shortcuts.
void install_shortcut_handler(App& app);

// Registers Ctrl+Alt+M and Ctrl+Alt+V. A shortcut that does not parse or that
// the desktop refuses is skipped silently; the other is still attempted.
void register_global_shortcuts(App& app);

// The line the quick menu shows about the shortcuts: the keys the desktop
// holds for each, or why there are none (refused, no portal, session closed).
std::string shortcuts_status_text(App& app);

// Acts on a press of a registered shortcut: Ctrl+Alt+M plays or pauses the
// site's music, Ctrl+Alt+V hides a visible main window or brings it forward.
// Releases and any other combination do nothing.
void on_global_shortcut(App& app, const ports::Shortcut& shortcut, ports::KeyState state);

}  // namespace ardesia::barra
