#include "platform/win32/full_screen_win32.h"

namespace ardesia::win32 {

void FullScreenFrame::enter(HWND window) {
  if (on_) return;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  saved_placement_.length = sizeof saved_placement_;
  if (!GetWindowPlacement(window, &saved_placement_) ||
      !GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) {
    return;
  }
  saved_style_ = GetWindowLongPtrW(window, GWL_STYLE);
  SetWindowLongPtrW(window, GWL_STYLE,
                    saved_style_ & ~static_cast<LONG_PTR>(WS_CAPTION | WS_THICKFRAME));
  const RECT& area = monitor.rcMonitor;
  SetWindowPos(window, HWND_TOP, area.left, area.top, area.right - area.left,
               area.bottom - area.top, SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
  on_ = true;
}

void FullScreenFrame::leave(HWND window) {
  if (!on_) return;
  on_ = false;
  SetWindowLongPtrW(window, GWL_STYLE, saved_style_);
  SetWindowPlacement(window, &saved_placement_);
  SetWindowPos(window, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
}

}  // namespace ardesia::win32
