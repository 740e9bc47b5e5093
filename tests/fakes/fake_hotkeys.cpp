#include "fakes/fake_hotkeys.h"

#include <algorithm>

namespace ardesia::testing {

void FakeHotkeys::set_handler(Handler handler) {
  handler_ = std::move(handler);
  ++handlers_installed;
}

bool FakeHotkeys::register_shortcut(const ports::Shortcut& shortcut,
                                    const ports::ShortcutName& name) {
  attempted.push_back(shortcut);
  names.push_back(name);
  if (std::ranges::find(held_elsewhere, shortcut) != held_elsewhere.end()) return false;
  registered.push_back(shortcut);
  return true;
}

ports::ShortcutStatus FakeHotkeys::status() const { return reported; }

bool FakeHotkeys::deliver(const ports::Shortcut& shortcut, ports::KeyState state) {
  if (std::ranges::find(registered, shortcut) == registered.end() || !handler_) return false;
  handler_(shortcut, state);
  return true;
}

}  // namespace ardesia::testing
