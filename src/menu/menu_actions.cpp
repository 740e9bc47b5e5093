#include "menu/menu_actions.h"

#include <array>
#include <string>

#include "aggiornamenti/edition.h"
#include "aggiornamenti/store_page.h"
#include "aggiornamenti/update_check.h"
#include "lib/app.h"
#include "lib/command_handlers.h"
#include "base/labels.h"
#include "lib/main_window.h"
#include "lib/sign_in_start.h"
#include "media/lettore.h"
#include "media/media_state.h"
#include "menu/quick_menu_window.h"
#include "menu/tray_icon.h"
#include "preferenze/preferenze_actions.h"

namespace ardesia::menu {
namespace {

using Match = MenuAction::Match;

void open_main(App& app, std::string_view, std::string_view) { bring_main_forward(app); }

void quit(App& app, std::string_view, std::string_view) { app.ports.lifecycle.exit(0); }

// The toggle runs the tray refresh itself once the switch has changed.
void switch_sign_in_start(App& app, std::string_view, std::string_view) {
  toggle_sign_in_start(app);
}

void toggle_music(App& app, std::string_view, std::string_view) { media::media_toggle(app); }

void open_player(App& app, std::string_view, std::string_view) { media::open_mini_player(app); }

void check_updates(App& app, std::string_view, std::string_view) {
  if (aggiornamenti::is_store_edition(app)) {
    aggiornamenti::open_store_page(app);
  } else {
    aggiornamenti::update_check(app, /*manual=*/true);
  }
}

// Reloads the site home where the member left the window, hidden or not.
void reload_site(App& app, std::string_view, std::string_view) {
  if (app.ports.windows.exists(labels::kMain)) {
    load_in_window(app, labels::kMain, app.config.site_home());
  }
}

void open_store(App& app, std::string_view, std::string_view) {
  aggiornamenti::open_store_page(app);
}

void open_page(App& app, std::string_view, std::string_view path) {
  navigate_main(app, std::string(path));
}

void change_preference(App& app, std::string_view id, std::string_view) {
  if (preferenze::apply_menu_change(app, id)) tray_refresh(app);
}

constexpr std::array<MenuAction, 11> kMenuActions{{
    {Match::Exact, "apri", false, &open_main},
    {Match::Exact, "esci", false, &quit},
    {Match::Exact, "avvio", true, &switch_sign_in_start},
    {Match::Exact, "musica", true, &toggle_music},
    {Match::Exact, "lettore", false, &open_player},
    {Match::Exact, "aggiorna", false, &check_updates},
    {Match::Exact, "ricarica", false, &reload_site},
    {Match::Exact, "store_agg", false, &open_store},
    {Match::Prefix, "pag:", false, &open_page},
    {Match::Prefix, "pref:", true, &change_preference},
    {Match::Prefix, "silenzio:", true, &change_preference},
}};

}  // namespace

const MenuAction* find_menu_action(std::string_view id) {
  for (const MenuAction& action : kMenuActions) {
    const bool matches = action.match == Match::Exact ? id == action.id : id.starts_with(action.id);
    if (matches) return &action;
  }
  return nullptr;
}

void run_menu_action(App& app, std::string_view id) {
  const MenuAction* action = find_menu_action(id);
  if (action == nullptr) return;
  const std::string_view rest =
      action->match == Match::Prefix ? id.substr(action->id.size()) : std::string_view{};
  action->run(app, id, rest);
}

}  // namespace ardesia::menu

namespace ardesia::commands {

Json menu_azione(App& app, const CommandArgs& args) {
  const std::string id = args.string("id");
  const menu::MenuAction* action = menu::find_menu_action(id);
  if (action != nullptr && action->stays_open) {
    menu::run_menu_action(app, id);
    app.ports.webviews.eval(labels::kMenu, "window.__arMenu && window.__arMenu.aggiorna()");
  } else {
    menu::close_quick_menu(app);
    menu::run_menu_action(app, id);
  }
  return nullptr;
}

}  // namespace ardesia::commands
