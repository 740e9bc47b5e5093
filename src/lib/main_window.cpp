#include "lib/main_window.h"

#include "aggiornamenti/store_page.h"
#include "lib/app.h"
#include "base/labels.h"
#include "lib/navigation_policy.h"
#include "base/url.h"
#include "lib/window_placement.h"
#include "menu/quick_menu_window.h"
#include "notifiche/notification_path.h"

namespace ardesia {

std::string start_page_for(const std::string& last_page) {
  return last_page == "/" ? "index.html" : "index.html?p=" + last_page;
}

std::string globals_script(const Config& config) {
  // The values are fixed at build time and hold no character that needs escaping.
  return "window.__arDesktopVersion=\"" + config.version + "\";window.__arDesktopOs=\"" +
         config.os_name + "\";";
}

ports::WindowSpec main_window_spec(App& app, const std::string& last_page, bool hidden) {
  ports::WindowSpec spec;
  spec.label = labels::kMain;
  spec.url = start_page_for(last_page);
  spec.local = true;
  spec.title = "Ardesia";
  spec.inner_size = {1280, 820};
  spec.min_inner_size = ports::Size{900, 600};
  spec.visible = !hidden;
  spec.background = {14, 9, 6, 255};
  spec.init_scripts = {app.config.bridge_script, globals_script(app.config)};
  spec.allow_navigation = [&app](const std::string& url) { return handle_main_navigation(app, url); };
  spec.load_ended = [&app](const std::string& committed_url) {
    app.top_documents.load_ended(labels::kMain, committed_url);
  };
  return spec;
}

void set_rest_mode(App& app, bool on) {
  app.ports.webviews.eval(labels::kMain, std::string("window.__arAppRest && window.__arAppRest(") +
                                             (on ? "true" : "false") + ")");
}

namespace {

// A window left where no screen is any more (a monitor unplugged) comes back
// onto one; its size is the member's and stays.
void keep_main_on_screen(App& app) {
  const auto outer = app.ports.windows.outer_rect(labels::kMain);
  if (!outer) return;
  std::vector<ports::Rect> work_areas;
  for (const auto& monitor : app.ports.screens.monitors()) work_areas.push_back(monitor.work_area);
  const ports::Rect placed = keep_on_screens(*outer, work_areas, {outer->width, outer->height});
  if (placed.x != outer->x || placed.y != outer->y) {
    app.ports.windows.set_outer_position(labels::kMain, {placed.x, placed.y});
  }
}

}  // namespace

void bring_main_forward(App& app) {
  auto& windows = app.ports.windows;
  if (windows.exists(labels::kMain)) {
    windows.unminimize(labels::kMain);
    app.main_window.minimised = false;
    windows.show(labels::kMain);
    keep_main_on_screen(app);
    windows.focus(labels::kMain);
  }
  set_rest_mode(app, false);
}

void hide_main(App& app) {
  app.ports.windows.hide(labels::kMain);
  set_rest_mode(app, true);
}

void put_main_away(App& app) {
  if (app.ports.tray.host_present()) {
    hide_main(app);
    return;
  }
  app.ports.windows.minimize(labels::kMain);
  app.main_window.minimised = true;
  set_rest_mode(app, true);
}

bool main_in_view(App& app) {
  auto& windows = app.ports.windows;
  return windows.exists(labels::kMain) && windows.is_visible(labels::kMain) == true &&
         !app.main_window.minimised;
}

void navigate_main(App& app, std::string path) {
  if (path == "store:") {
    aggiornamenti::open_store_page(app);
    return;
  }
  if (!path.starts_with('/')) path.insert(0, "/");
  const std::string url = app.config.site_origin + path;
  if (app.ports.windows.exists(labels::kMain) && parse_url(url)) {
    load_in_window(app, labels::kMain, url);
  }
  bring_main_forward(app);
}

namespace {

void show_close_notice(App& app) {
  if (!app.ports.tray.host_present()) {
    if (app.main_window.no_tray_notice_shown.exchange(true)) return;
    notifiche::notification_path(
        app, {"Ardesia è ancora aperta",
              "Questo desktop non ha l'area di notifica, così la finestra resta ridotta a icona: "
              "ricevi le notifiche anche così. Per riaprirla, avvia di nuovo Ardesia.",
              "/", "sistema", ""});
    return;
  }
  if (app.main_window.close_notice_shown.exchange(true)) return;
  notifiche::notification_path(
      app, {"Ardesia è ancora aperta",
            "La trovi vicino all'orologio: così ricevi le notifiche. Per chiuderla del tutto: "
            "tasto destro sull'icona → Esci.",
            "/", "sistema", ""});
}

}  // namespace

bool on_window_event(App& app, const ports::WindowEvent& event) {
  if (event.label == labels::kMenu && event.kind == ports::WindowEventKind::FocusLost) {
    menu::on_quick_menu_focus_lost(app);
    return false;
  }
  if (event.label != labels::kMain) return false;
  switch (event.kind) {
    case ports::WindowEventKind::CloseRequested:
      put_main_away(app);
      show_close_notice(app);
      return true;
    case ports::WindowEventKind::FocusGained:
      // The member brought it back through the desktop (a dock, a task list).
      app.main_window.minimised = false;
      set_rest_mode(app, false);
      return false;
    case ports::WindowEventKind::FocusLost:
    case ports::WindowEventKind::Destroyed:
      return false;
  }
  return false;
}

}  // namespace ardesia
