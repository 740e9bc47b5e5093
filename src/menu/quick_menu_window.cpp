#include "menu/quick_menu_window.h"

#include <algorithm>

#include "base/labels.h"
#include "lib/app.h"
#include "lib/navigation_policy.h"
#include "menu/close_watcher.h"
#include "menu/menu_log.h"

namespace ardesia::menu {
namespace {

std::uint64_t wall_now(App& app) {
  return static_cast<std::uint64_t>(std::max<std::int64_t>(app.ports.clock.wall_ms(), 0));
}

// Taskbars whose rectangle can be read now, with their top-left corner.
std::vector<TaskbarEntry> find_taskbars(App& app) {
  std::vector<TaskbarEntry> found;
  for (const std::int64_t handle : app.ports.desktop.taskbar_windows()) {
    if (auto rect = app.ports.desktop.window_rect(handle)) {
      found.push_back({handle, rect->x, rect->y});
    }
  }
  return found;
}

}  // namespace

ports::WindowSpec quick_menu_spec() {
  ports::WindowSpec spec;
  spec.label = labels::kMenu;
  spec.url = "menu.html";
  spec.local = true;
  spec.title = "Ardesia · menu";
  spec.inner_size = {kMenuWidth, kMenuInitialHeight};
  spec.resizable = false;
  spec.visible = false;
  // Shown only next to the tray icon, never by a restored state.
  spec.restore_visibility = false;
  spec.decorations = false;
  spec.transparent = true;
  spec.always_on_top = true;
  spec.skip_taskbar = true;
  spec.shadow = false;
  spec.background = {0, 0, 0, 0};
  return spec;
}

void create_quick_menu_window(App& app) {
  if (app.ports.windows.exists(labels::kMenu)) return;
  ports::WindowSpec spec = quick_menu_spec();
  spec.allow_navigation = [&app](const std::string& url) {
    return handle_local_window_navigation(app, url);
  };
  app.ports.windows.create(spec);
}

void schedule_quick_menu_precreation(App& app) {
  app.ports.clock.run_after(kPrecreateDelayMs, [&app] { create_quick_menu_window(app); });
}

void show_quick_menu(App& app) {
  QuickMenuState& state = app.quick_menu;
  state.last_open_ms.store(wall_now(app));
  const ClickPosition click = state.click();
  state.set_taskbars(find_taskbars(app));

  auto& windows = app.ports.windows;
  windows.show(labels::kMenu);
  windows.focus(labels::kMenu);
  windows.bring_to_foreground(labels::kMenu);

  write_menu_log(app, "aperto in " + shortest_decimal(click.x) + "," + shortest_decimal(click.y) +
                          " barra=" + state.describe_taskbars());
  start_close_watcher(app, state.generation.fetch_add(1) + 1);
}

void close_quick_menu(App& app) {
  QuickMenuState& state = app.quick_menu;
  state.open_pending.store(false);
  state.generation.fetch_add(1);
  if (!app.ports.windows.exists(labels::kMenu)) return;
  state.last_close_ms.store(wall_now(app));
  app.ports.windows.hide(labels::kMenu);
  app.ports.webviews.eval(labels::kMenu, "window.__arMenu && window.__arMenu.chiuso()");
}

void on_quick_menu_focus_lost(App& app) {
  const std::uint64_t now = wall_now(app);
  const std::uint64_t opened = app.quick_menu.last_open_ms.load();
  const std::uint64_t since_open = now > opened ? now - opened : 0;
  if (since_open >= kFocusGraceMs) close_quick_menu(app);
}

}  // namespace ardesia::menu
