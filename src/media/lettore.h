#pragma once

#include "ports/geometry.h"
#include "ports/windows.h"

namespace ardesia {
class App;
}

namespace ardesia::media {

// The mini player's window, built hidden and shown once placed.
ports::WindowSpec lettore_window_spec();

// Top-left corner that puts a window of `outer` size 16 px in from the lower
// right corner of `work_area` (physical pixels).
ports::Point lettore_corner(const ports::Rect& work_area, const ports::Rect& outer);

// Open mini player: an existing window is shown and focused where it is;
// otherwise a new one is built on the UI thread, placed and shown, and the
// caller returns at once.
void open_mini_player(App& app);

// Destroys the mini player; the next open builds and places a new one.
void close_mini_player(App& app);

}  // namespace ardesia::media
