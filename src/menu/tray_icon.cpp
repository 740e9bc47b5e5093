#include "menu/tray_icon.h"

#include <algorithm>

#include "lib/app.h"
#include "base/labels.h"
#include "lib/main_window.h"
#include "menu/placement.h"
#include "menu/quick_menu_window.h"

namespace ardesia::menu {
namespace {

void toggle_quick_menu(App& app, const ports::TrayEvent& click) {
  QuickMenuState& state = app.quick_menu;
  const std::uint64_t now =
      static_cast<std::uint64_t>(std::max<std::int64_t>(app.ports.clock.wall_ms(), 0));
  const std::uint64_t closed = state.last_close_ms.load();
  // A clock that went backwards counts as no time passed.
  const std::uint64_t since_close = now > closed ? now - closed : 0;
  if (since_close < kReopenBlockMs) return;

  state.set_click({click.x, click.y});
  auto& windows = app.ports.windows;
  if (!windows.exists(labels::kMenu)) {
    // The page opens the menu when it first reports its height (menu_misura).
    state.open_pending.store(true);
    app.ports.ui.post([&app] { create_quick_menu_window(app); });
    return;
  }
  if (windows.is_visible(labels::kMenu) == std::optional<bool>(true)) {
    close_quick_menu(app);
    return;
  }
  app.ports.webviews.eval(labels::kMenu, "window.__arMenu && window.__arMenu.apri()");
  place_quick_menu(app);
  show_quick_menu(app);
}

}  // namespace

std::string tray_tooltip(std::uint32_t unread) {
  if (unread == 0) return "Ardesia";
  return "Ardesia \u2014 " + std::to_string(unread) + " notifiche";
}

bool create_tray_icon(App& app) {
  return app.ports.tray.create(kTrayId, tray_tooltip(0), [&app](const ports::TrayEvent& event) {
    on_tray_event(app, event);
  });
}

void tray_refresh(App& app) {
  app.ports.tray.set_tooltip(kTrayId, tray_tooltip(app.barra.unread.load()));
  if (app.ports.windows.exists(labels::kMenu)) {
    app.ports.webviews.eval(labels::kMenu, "window.__arMenu && window.__arMenu.aggiorna()");
  }
}

void on_tray_event(App& app, const ports::TrayEvent& event) {
  if (event.kind != ports::TrayEventKind::Click || event.state != ports::ButtonState::Up) return;
  switch (event.button) {
    case ports::MouseButton::Left:
      close_quick_menu(app);
      bring_main_forward(app);
      return;
    case ports::MouseButton::Right:
      toggle_quick_menu(app, event);
      return;
    case ports::MouseButton::Middle:
      return;
  }
}

}  // namespace ardesia::menu
