#include "lib/setup.h"

#include <algorithm>

#include "aggiornamenti/update_services.h"
#include "barra/jump_list.h"
#include "barra/shortcuts.h"
#include "barra/thumb_bar.h"
#include "base/package_names.h"
#include "base/timeline.h"
#include "lib/app.h"
#include "lib/app_files.h"
#include "lib/deep_links.h"
#include "lib/fatal_failure.h"
#include "lib/last_page.h"
#include "lib/main_window.h"
#include "media/desktop_media_controls.h"
#include "menu/quick_menu_window.h"
#include "menu/tray_icon.h"
#include "preferenze/preferenze_actions.h"

namespace ardesia {

bool hidden_start(const std::vector<std::string>& arguments) {
  return std::find(arguments.begin(), arguments.end(), package_names::kHiddenStartArgument) !=
         arguments.end();
}

std::string run_setup(App& app, const std::vector<std::string>& arguments) {
  prepare_app_data_folder(app.ports.paths);
  preferenze::setup(app);
  install_fatal_failure_record(app.ports.paths, app.config.version);
  const std::string last_page = read_last_page(app.ports.paths);
  timeline_mark("preferences and last page read");
  if (!app.ports.windows.create(main_window_spec(app, last_page, hidden_start(arguments)))) {
    return "finestra principale";
  }
  timeline_mark("main window made");
  barra::setup_jump_list(app);
  barra::setup_thumb_bar(app);
  media::setup_media_controls(app);
  open_launch_link(app, arguments);
  barra::register_global_shortcuts(app);
  register_link_scheme(app);
  listen_for_deep_links(app);
  if (!menu::create_tray_icon(app)) return "icona dell'app";
  menu::schedule_quick_menu_precreation(app);
  aggiornamenti::start_update_services(app);
  return {};
}

}  // namespace ardesia
