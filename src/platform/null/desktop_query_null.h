#pragma once

#include "ports/desktop_query.h"

namespace ardesia::platform {

// For desktops that answer no pointer or panel questions: no button is ever
// down and there are no taskbars. The cursor is unknown, which the quick menu
// reads as the screen's origin, so it also closes 6 s after opening.
class NullDesktopQuery final : public ports::DesktopQuery {
 public:
  std::array<bool, 3> mouse_buttons_down() const override { return {false, false, false}; }
  std::optional<ports::Point> cursor_position() const override { return std::nullopt; }
  std::vector<std::int64_t> taskbar_windows() const override { return {}; }
  std::optional<ports::Rect> window_rect(std::int64_t) const override { return std::nullopt; }
};

}  // namespace ardesia::platform
