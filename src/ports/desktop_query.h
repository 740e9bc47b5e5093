#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "ports/geometry.h"

namespace ardesia::ports {

// Cheap questions about the desktop as a whole, asked by the quick menu's
// auto-close watcher every 50 ms while the menu is shown.
class DesktopQuery {
 public:
  virtual ~DesktopQuery() = default;
  // Whether the left, right and middle buttons are held now, in that order.
  virtual std::array<bool, 3> mouse_buttons_down() const = 0;
  // Cursor position in physical screen pixels.
  virtual std::optional<Point> cursor_position() const = 0;
  // The taskbars (or the desktop's dock/panel windows), at most nine: the
  // primary one first. Handles stay valid only as identifiers.
  virtual std::vector<std::int64_t> taskbar_windows() const = 0;
  // A window's rectangle on screen, physical pixels.
  virtual std::optional<Rect> window_rect(std::int64_t handle) const = 0;
};

}  // namespace ardesia::ports
