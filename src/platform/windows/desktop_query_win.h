#pragma once

#include "ports/desktop_query.h"

namespace ardesia::platform {

// Pointer state, the taskbars and window rectangles, straight from Win32.
// Every answer is in physical pixels as long as the process is per-monitor
// DPI aware (the Qt program is); any thread.
class WindowsDesktopQuery final : public ports::DesktopQuery {
 public:
  // The physical buttons, as GetAsyncKeyState reads them: with the buttons
  // swapped for a left hand, "left" is still the button on the left. The
  // quick menu only asks whether any is down.
  std::array<bool, 3> mouse_buttons_down() const override;
  std::optional<ports::Point> cursor_position() const override;
  // "Shell_TrayWnd" if there is one, then up to eight "Shell_SecondaryTrayWnd"
  // (one per further monitor), each searched for after the previous one.
  std::vector<std::int64_t> taskbar_windows() const override;
  std::optional<ports::Rect> window_rect(std::int64_t handle) const override;
};

}  // namespace ardesia::platform
