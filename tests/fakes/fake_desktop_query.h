#pragma once

#include <algorithm>
#include <utility>

#include "ports/desktop_query.h"

namespace ardesia::testing {

// The desktop as a test scripts it between polls.
class FakeDesktopQuery final : public ports::DesktopQuery {
 public:
  using Taskbar = std::pair<std::int64_t, std::optional<ports::Rect>>;

  std::array<bool, 3> mouse_buttons_down() const override { return buttons; }
  std::optional<ports::Point> cursor_position() const override { return cursor; }
  std::vector<std::int64_t> taskbar_windows() const override {
    std::vector<std::int64_t> handles;
    for (const auto& [handle, rect] : taskbars) handles.push_back(handle);
    return handles;
  }
  std::optional<ports::Rect> window_rect(std::int64_t handle) const override {
    const auto it =
        std::find_if(taskbars.begin(), taskbars.end(),
                     [handle](const Taskbar& taskbar) { return taskbar.first == handle; });
    return it == taskbars.end() ? std::nullopt : it->second;
  }

  // Left, right, middle.
  std::array<bool, 3> buttons{false, false, false};
  std::optional<ports::Point> cursor = ports::Point{};
  // Taskbars in the order the desktop lists them; an empty rectangle cannot be read.
  std::vector<Taskbar> taskbars;
};

}  // namespace ardesia::testing
