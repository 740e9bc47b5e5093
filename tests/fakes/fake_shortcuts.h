#pragma once

#include <vector>

#include "shell/shortcuts.h"

namespace ardesia::testing {

// Records registrations and lets a test press registered shortcuts.
class FakeShortcuts final : public shell::GlobalShortcuts {
 public:
  void set_handler(Handler handler) override;
  bool register_shortcut(const shell::Shortcut& shortcut) override;

  // Delivers a key event the way the desktop would: only for a registered
  // shortcut. Returns false when it is not registered.
  bool deliver(const shell::Shortcut& shortcut, shell::KeyState state);

  std::vector<shell::Shortcut> registered;
  std::vector<shell::Shortcut> attempted;
  // Combinations another program holds: registering them fails.
  std::vector<shell::Shortcut> held_elsewhere;
  int handlers_installed = 0;

 private:
  Handler handler_;
};

}  // namespace ardesia::testing
