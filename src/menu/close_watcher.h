#pragma once

#include <cstdint>

namespace ardesia {
class App;
}

namespace ardesia::menu {

inline constexpr std::int64_t kWatchPollMs = 50;
// A taskbar that moved this far has slid away (auto-hide).
inline constexpr int kTaskbarMovedPx = 4;
// Whole seconds the cursor may stay away before the menu closes (6 s or more).
inline constexpr std::int64_t kAwayLimitSeconds = 5;

// Polls every 50 ms while the opening `generation` lasts and closes the menu on
// a click outside it, a taskbar that moved, or the cursor away for 6 s.
void start_close_watcher(App& app, std::uint64_t generation);

}  // namespace ardesia::menu
