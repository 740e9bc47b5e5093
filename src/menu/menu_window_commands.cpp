#include <algorithm>
#include <cmath>

#include "lib/app.h"
#include "lib/command_handlers.h"
#include "base/labels.h"
#include "menu/placement.h"
#include "menu/quick_menu_window.h"

namespace ardesia::commands {

Json menu_misura(App& app, const CommandArgs& args) {
  const double altezza = args.number("altezza");
  auto& windows = app.ports.windows;
  if (!windows.exists(labels::kMenu)) return nullptr;
  const bool visible = windows.is_visible(labels::kMenu).value_or(false);
  const double height =
      std::clamp(altezza, double{menu::kMenuMinHeight}, double{menu::kMenuMaxHeight});
  // Rounded up so the page never gets less than it asked for.
  windows.set_inner_size_logical(labels::kMenu,
                                 {menu::kMenuWidth, static_cast<int>(std::ceil(height))});
  if (visible) {
    menu::place_quick_menu(app);
  } else if (app.quick_menu.open_pending.exchange(false)) {
    menu::place_quick_menu(app);
    menu::show_quick_menu(app);
  }
  return nullptr;
}

Json menu_chiudi(App& app, const CommandArgs&) {
  menu::close_quick_menu(app);
  return nullptr;
}

}  // namespace ardesia::commands
