#pragma once

#include <functional>

namespace ardesia::ports {

// Keys by position (the key where M or V sits on a US layout), so a shortcut
// works whatever layout the user types with.
enum class PhysicalKey { KeyM, KeyV };

struct Modifiers {
  bool control = false;
  bool alt = false;
  bool shift = false;
  bool super = false;
  bool operator==(const Modifiers&) const = default;
};

struct Shortcut {
  Modifiers modifiers;
  PhysicalKey key = PhysicalKey::KeyM;
  bool operator==(const Shortcut&) const = default;
};

enum class KeyState { Pressed, Released };

// System-wide keyboard shortcuts that work while any application has focus.
class GlobalShortcuts {
 public:
  using Handler = std::function<void(const Shortcut& shortcut, KeyState state)>;

  virtual ~GlobalShortcuts() = default;
  // Installed once, before any registration; called on the UI thread for
  // every registered shortcut as it is pressed and released.
  virtual void set_handler(Handler handler) = 0;
  // Holds the exact combination until the process ends; false when the
  // desktop refuses it (another program holds it, no X server).
  virtual bool register_shortcut(const Shortcut& shortcut) = 0;
};

}  // namespace ardesia::ports
