#pragma once

#include <memory>

#include "ports/desktop_query.h"

struct _XDisplay;

namespace ardesia::platform {

// Pointer state and the desktop's dock/panel windows, read over an X
// connection of our own. Without a display every answer is empty. UI thread.
class X11DesktopQuery final : public ports::DesktopQuery {
 public:
  X11DesktopQuery();
  ~X11DesktopQuery() override;
  X11DesktopQuery(const X11DesktopQuery&) = delete;
  X11DesktopQuery& operator=(const X11DesktopQuery&) = delete;

  std::array<bool, 3> mouse_buttons_down() const override;
  std::optional<ports::Point> cursor_position() const override;
  // Windows typed _NET_WM_WINDOW_TYPE_DOCK (panels, docks, trays), at most nine.
  std::vector<std::int64_t> taskbar_windows() const override;
  std::optional<ports::Rect> window_rect(std::int64_t handle) const override;

 private:
  struct DisplayCloser {
    void operator()(_XDisplay* display) const;
  };
  struct Pointer;
  std::optional<Pointer> query_pointer() const;

  std::unique_ptr<_XDisplay, DisplayCloser> display_;
};

}  // namespace ardesia::platform
