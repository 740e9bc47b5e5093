#pragma once

#include <memory>
#include <optional>

#include "ports/hotkeys.h"

namespace ardesia::platform {

// Global shortcuts as hot keys (RegisterHotKey) of a message-only window made
// on the calling thread, which must be the UI thread: the Qt event loop
// dispatches that thread's messages, so WM_HOTKEY reaches the window procedure
// and the handler runs there. A combination another program (or window)
// already holds is refused: register_shortcut returns false.
//
// Windows reports a hot key only as it goes down, never its release, and with
// MOD_NOREPEAT not again while it is held: the handler gets KeyState::Pressed
// once per press and never KeyState::Released. Only the press acts in the
// application, so nothing is lost.
//
// If the window cannot be made, shortcuts that never register.
std::unique_ptr<ports::GlobalShortcuts> make_global_shortcuts();

// The scan code of the key in that position (set 1, as Windows numbers keys).
unsigned scan_code_of(ports::PhysicalKey key);

// The virtual key the thread's keyboard layout puts in that position, so the
// shortcut stays on the same physical key whatever the layout; nullopt when
// the layout has no key there.
std::optional<unsigned> virtual_key_of(ports::PhysicalKey key);

// RegisterHotKey's modifier flags for the combination, never repeating.
unsigned hotkey_modifiers(const ports::Modifiers& modifiers);

}  // namespace ardesia::platform
