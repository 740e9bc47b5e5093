#pragma once

#include <cstdint>
#include <optional>

#include "ports/geometry.h"
#include "ports/windows.h"

namespace ardesia {
class App;
}

namespace ardesia::menu {

// The monitor the menu opens on: the first one whose rectangle holds the
// click, else the one the shell reports at that point, else the primary one.
std::optional<ports::Monitor> monitor_for_click(const ports::Screens& screens, double x, double y);

// Truncates toward zero, saturating at the 32-bit limits; not-a-number gives 0.
std::int32_t saturating_i32(double value);

// Top-left corner of a menu of `outer` size for a click at (x, y): right edge
// 24 px right of the click, bottom 10 px above it, kept 10 px inside the work
// area (its top-left corner wins when the menu is larger). Physical pixels.
ports::Point menu_position(double x, double y, ports::Size outer, const ports::Rect& work_area);

// Moves the quick menu next to the last right click; leaves it where it is
// when its size or a monitor cannot be had.
void place_quick_menu(App& app);

}  // namespace ardesia::menu
