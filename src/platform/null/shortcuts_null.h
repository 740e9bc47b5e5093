#pragma once

#include "shell/shortcuts.h"

namespace ardesia::platform {

// Desktops without a way to hold system-wide shortcuts (Wayland without an X
// server): every registration fails silently and no key ever arrives.
class NullShortcuts final : public shell::GlobalShortcuts {
 public:
  void set_handler(Handler handler) override;
  bool register_shortcut(const shell::Shortcut& shortcut) override;
};

}  // namespace ardesia::platform
