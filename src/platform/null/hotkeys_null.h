#pragma once

#include "ports/hotkeys.h"

namespace ardesia::platform {

// Desktops without a way to hold system-wide shortcuts (Wayland without an X
// server): every registration fails silently and no key ever arrives.
class NullHotkeys final : public ports::GlobalShortcuts {
 public:
  void set_handler(Handler handler) override;
  bool register_shortcut(const ports::Shortcut& shortcut, const ports::ShortcutName& name) override;
  ports::ShortcutStatus status() const override;
};

}  // namespace ardesia::platform
