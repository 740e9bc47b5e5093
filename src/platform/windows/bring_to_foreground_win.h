#pragma once

#include <cstdint>

namespace ardesia::platform {

// Raises the window (a native HWND as a number) and makes it the foreground
// window even when another thread's window has the foreground: the calling
// thread's input is attached to that thread's for the moment, so Windows lets
// it take the focus. True when the window is the foreground window afterwards;
// failures leave things as they were.
bool bring_to_foreground(std::int64_t window);

}  // namespace ardesia::platform
