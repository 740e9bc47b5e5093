#include "fakes/fake_shortcuts.h"

#include <algorithm>

namespace ardesia::testing {

void FakeShortcuts::set_handler(Handler handler) {
  handler_ = std::move(handler);
  ++handlers_installed;
}

bool FakeShortcuts::register_shortcut(const shell::Shortcut& shortcut) {
  attempted.push_back(shortcut);
  if (std::ranges::find(held_elsewhere, shortcut) != held_elsewhere.end()) return false;
  registered.push_back(shortcut);
  return true;
}

bool FakeShortcuts::deliver(const shell::Shortcut& shortcut, shell::KeyState state) {
  if (std::ranges::find(registered, shortcut) == registered.end() || !handler_) return false;
  handler_(shortcut, state);
  return true;
}

}  // namespace ardesia::testing
