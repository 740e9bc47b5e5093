#pragma once

#include <windows.h>

namespace ardesia::win32 {

// A window's full screen: its frame off and the whole monitor it is on,
// then back to the frame and the place it had.
class FullScreenFrame {
 public:
  bool on() const { return on_; }
  void enter(HWND window);
  void leave(HWND window);

 private:
  bool on_ = false;
  LONG_PTR saved_style_ = 0;
  WINDOWPLACEMENT saved_placement_{};
};

}  // namespace ardesia::win32
