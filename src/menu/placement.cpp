#include "menu/placement.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "lib/app.h"
#include "base/labels.h"

namespace ardesia::menu {
namespace {

constexpr std::int64_t kRightOfClick = 24;
constexpr std::int64_t kAboveClick = 10;
constexpr std::int64_t kMargin = 10;

bool contains(const ports::Rect& rect, double x, double y) {
  const double left = rect.x;
  const double top = rect.y;
  return left <= x && x < left + rect.width && top <= y && y < top + rect.height;
}

// Lower bound, and an upper bound never below it.
std::int64_t clamp_into(std::int64_t value, std::int64_t start, std::int64_t extent,
                        std::int64_t size) {
  const std::int64_t low = start + kMargin;
  const std::int64_t high = std::max(low, start + extent - size - kMargin);
  return std::clamp(value, low, high);
}

std::int32_t clamp_to_i32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

std::optional<ports::Monitor> monitor_for_click(const ports::Screens& screens, double x, double y) {
  for (const ports::Monitor& monitor : screens.monitors()) {
    if (contains(monitor.bounds, x, y)) return monitor;
  }
  if (auto at_point = screens.monitor_at(x, y)) return at_point;
  return screens.primary();
}

std::int32_t saturating_i32(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
    return std::numeric_limits<std::int32_t>::max();
  }
  if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
    return std::numeric_limits<std::int32_t>::min();
  }
  return static_cast<std::int32_t>(value);
}

ports::Point menu_position(double x, double y, ports::Size outer, const ports::Rect& work_area) {
  const std::int64_t left = std::int64_t{saturating_i32(x)} - outer.width + kRightOfClick;
  const std::int64_t top = std::int64_t{saturating_i32(y)} - outer.height - kAboveClick;
  return {clamp_to_i32(clamp_into(left, work_area.x, work_area.width, outer.width)),
          clamp_to_i32(clamp_into(top, work_area.y, work_area.height, outer.height))};
}

void place_quick_menu(App& app) {
  const ClickPosition click = app.quick_menu.click();
  const std::optional<ports::Rect> outer = app.ports.windows.outer_rect(labels::kMenu);
  if (!outer) return;
  const std::optional<ports::Monitor> monitor =
      monitor_for_click(app.ports.screens, click.x, click.y);
  if (!monitor) return;
  app.ports.windows.set_outer_position(
      labels::kMenu,
      menu_position(click.x, click.y, {outer->width, outer->height}, monitor->work_area));
}

}  // namespace ardesia::menu
