#pragma once

#include <vector>

#include "ports/geometry.h"

namespace ardesia {

// Where a window goes so the member can reach it: restored from a saved state
// after a screen was unplugged, or brought forward after one went away.
//
// `work_areas` are the screens' available areas, the primary screen's first,
// in the same units as `window`. The window lands on the area it overlaps
// most, or on the primary one when it overlaps none. Its size is cut to that
// area (never below `minimum`). A window of which enough shows to grab it
// keeps its place; any other is moved the least that puts it wholly inside
// the area, and one larger than the area sticks to its top-left corner.
// With no screen known the window is left as it is.
ports::Rect keep_on_screens(const ports::Rect& window, const std::vector<ports::Rect>& work_areas,
                            ports::Size minimum = {});

}  // namespace ardesia
