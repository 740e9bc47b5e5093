#include "media/lettore.h"

#include "base/labels.h"
#include "lib/app.h"
#include "lib/navigation_policy.h"

namespace ardesia::media {
namespace {

constexpr int kCornerInset = 16;

// A second build racing this one fails on the taken label; that is ignored.
void build_mini_player(App& app) {
  auto& windows = app.ports.windows;
  ports::WindowSpec spec = lettore_window_spec();
  spec.allow_navigation = [&app](const std::string& url) {
    return handle_local_window_navigation(app, url);
  };
  if (!windows.create(spec)) return;
  const auto monitor = app.ports.screens.monitor_of(labels::kLettore);
  const auto outer = windows.outer_rect(labels::kLettore);
  if (monitor && outer) {
    windows.set_outer_position(labels::kLettore, lettore_corner(monitor->work_area, *outer));
  }
  windows.show(labels::kLettore);
}

}  // namespace

ports::WindowSpec lettore_window_spec() {
  ports::WindowSpec spec;
  spec.label = labels::kLettore;
  spec.url = "lettore.html";
  spec.local = true;
  spec.title = "Ardesia · lettore";
  spec.inner_size = {400, 150};
  spec.resizable = false;
  spec.decorations = false;
  spec.always_on_top = true;
  spec.skip_taskbar = true;
  spec.visible = false;
  // Shown once placed in its corner, never by a restored state.
  spec.restore_visibility = false;
  spec.background = {22, 13, 8, 255};
  return spec;
}

ports::Point lettore_corner(const ports::Rect& work_area, const ports::Rect& outer) {
  return {work_area.x + work_area.width - outer.width - kCornerInset,
          work_area.y + work_area.height - outer.height - kCornerInset};
}

void open_mini_player(App& app) {
  auto& windows = app.ports.windows;
  if (windows.exists(labels::kLettore)) {
    windows.show(labels::kLettore);
    windows.focus(labels::kLettore);
    return;
  }
  app.ports.ui.post([&app] { build_mini_player(app); });
}

void close_mini_player(App& app) {
  if (app.ports.windows.exists(labels::kLettore)) app.ports.windows.destroy(labels::kLettore);
}

}  // namespace ardesia::media
