#pragma once

#include <vector>

#include "ports/hotkeys.h"

namespace ardesia::testing {

// Records registrations and lets a test press registered shortcuts.
class FakeHotkeys final : public ports::GlobalShortcuts {
 public:
  void set_handler(Handler handler) override;
  bool register_shortcut(const ports::Shortcut& shortcut, const ports::ShortcutName& name) override;
  ports::ShortcutStatus status() const override;

  // Delivers a key event the way the desktop would: only for a registered
  // shortcut. Returns false when it is not registered.
  bool deliver(const ports::Shortcut& shortcut, ports::KeyState state);

  std::vector<ports::Shortcut> registered;
  std::vector<ports::Shortcut> attempted;
  std::vector<ports::ShortcutName> names;  // of each attempt
  // What status() answers.
  ports::ShortcutStatus reported{ports::ShortcutRoute::KeyGrabs, ports::ShortcutOutcome::Bound, {}};
  // Combinations another program holds: registering them fails.
  std::vector<ports::Shortcut> held_elsewhere;
  int handlers_installed = 0;

 private:
  Handler handler_;
};

}  // namespace ardesia::testing
