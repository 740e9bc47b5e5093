#include "menu/close_watcher.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

#include "lib/app.h"
#include "base/labels.h"
#include "menu/menu_log.h"
#include "menu/quick_menu_window.h"

namespace ardesia::menu {
namespace {

struct Watch {
  std::uint64_t generation = 0;
  // A button already down is not a new click.
  bool held_before = false;
  std::optional<std::int64_t> away_since_ms;  // monotonic
};

enum class Verdict { Stop, KeepWatching, Close };

struct PollResult {
  Verdict verdict = Verdict::KeepWatching;
  const char* reason = "";
};

bool any_down(const std::array<bool, 3>& buttons) {
  return std::any_of(buttons.begin(), buttons.end(), [](bool down) { return down; });
}

bool cursor_inside(App& app) {
  const ports::Point cursor = app.ports.desktop.cursor_position().value_or(ports::Point{});
  const std::optional<ports::Rect> menu = app.ports.windows.outer_rect(labels::kMenu);
  if (!menu) return true;
  const std::int64_t x = menu->x;
  const std::int64_t y = menu->y;
  return x <= cursor.x && cursor.x < x + menu->width && y <= cursor.y &&
         cursor.y < y + menu->height;
}

bool taskbar_moved(App& app) {
  for (const TaskbarEntry& entry : app.quick_menu.taskbars()) {
    const std::optional<ports::Rect> now = app.ports.desktop.window_rect(entry.handle);
    if (!now) continue;
    if (std::abs(std::int64_t{now->x} - entry.left) >= kTaskbarMovedPx ||
        std::abs(std::int64_t{now->y} - entry.top) >= kTaskbarMovedPx) {
      return true;
    }
  }
  return false;
}

PollResult poll(App& app, Watch& watch) {
  if (app.quick_menu.generation.load() != watch.generation) return {Verdict::Stop};
  if (app.ports.windows.is_visible(labels::kMenu) != std::optional<bool>(true)) {
    return {Verdict::Stop};
  }
  const bool inside = cursor_inside(app);
  // Only the first button found down matters, and only when it was not held before.
  const bool down_now = any_down(app.ports.desktop.mouse_buttons_down());
  const bool new_click_outside = down_now && !watch.held_before && !inside;
  watch.held_before = down_now;
  if (new_click_outside) return {Verdict::Close, "clic fuori"};
  if (inside) {
    watch.away_since_ms.reset();
    return {};
  }
  if (taskbar_moved(app)) return {Verdict::Close, "barra nascosta"};
  const std::int64_t now = app.ports.clock.monotonic_ms();
  if (!watch.away_since_ms) watch.away_since_ms = now;
  if ((now - *watch.away_since_ms) / 1000 > kAwayLimitSeconds) {
    return {Verdict::Close, "mouse lontano"};
  }
  return {};
}

void schedule_poll(App& app, std::shared_ptr<Watch> watch) {
  app.ports.clock.run_after(kWatchPollMs, [&app, watch = std::move(watch)]() mutable {
    const PollResult result = poll(app, *watch);
    switch (result.verdict) {
      case Verdict::Stop:
        return;
      case Verdict::KeepWatching:
        schedule_poll(app, std::move(watch));
        return;
      case Verdict::Close:
        write_menu_log(app, std::string("chiuso: ") + result.reason);
        close_quick_menu(app);
        return;
    }
  });
}

}  // namespace

void start_close_watcher(App& app, std::uint64_t generation) {
  auto watch = std::make_shared<Watch>();
  watch->generation = generation;
  watch->held_before = any_down(app.ports.desktop.mouse_buttons_down());
  schedule_poll(app, std::move(watch));
}

}  // namespace ardesia::menu
