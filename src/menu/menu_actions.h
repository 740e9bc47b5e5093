#pragma once

#include <string_view>

namespace ardesia {
class App;
}

namespace ardesia::menu {

// What one quick-menu action identifier is.
struct MenuAction {
  enum class Match { Exact, Prefix };
  Match match;
  std::string_view id;
  // The menu stays open and re-reads its state; every other action closes it first.
  bool stays_open;
  // `rest` is what follows a prefix (empty for exact identifiers).
  void (*run)(App& app, std::string_view id, std::string_view rest);
};

// The row for `id` (exact and case-sensitive), or nullptr.
const MenuAction* find_menu_action(std::string_view id);

// The menu action dispatcher: runs the action; an unknown id does nothing.
void run_menu_action(App& app, std::string_view id);

}  // namespace ardesia::menu
