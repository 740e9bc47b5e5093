#pragma once

#include <cstdint>

#include "ports/windows.h"

namespace ardesia {
class App;
}

namespace ardesia::menu {

inline constexpr int kMenuWidth = 304;
inline constexpr int kMenuInitialHeight = 420;
inline constexpr int kMenuMinHeight = 120;
inline constexpr int kMenuMaxHeight = 900;
// The window is built this long after start, so the first right click finds the page loaded.
inline constexpr std::int64_t kPrecreateDelayMs = 2000;
// A focus loss this soon after opening is the opening itself, not the member leaving.
inline constexpr std::uint64_t kFocusGraceMs = 600;

ports::WindowSpec quick_menu_spec();

// Builds the hidden "menu" window unless one exists; a failure leaves none.
void create_quick_menu_window(App& app);
// Setup: builds the window 2 s after start unless a right click did it first.
void schedule_quick_menu_precreation(App& app);

// Shows the menu, brings it to the foreground, logs the opening and starts the
// auto-close watcher.
void show_quick_menu(App& app);
// Hides the menu and tells its page to stop polling.
void close_quick_menu(App& app);
// The "menu" window lost focus.
void on_quick_menu_focus_lost(App& app);

}  // namespace ardesia::menu
