#pragma once

#include <functional>
#include <map>
#include <string>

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

// How the desktop lists a shortcut where the member can change it (the
// desktop portal's settings); key grabs do not use it.
struct ShortcutName {
  std::string id;           // the same in every run
  std::string description;  // for the member, in Italian
};

// Which way the shortcuts reach the desktop, and where that stands.
enum class ShortcutRoute { KeyGrabs, Portal, None };
enum class ShortcutOutcome {
  Waiting,        // asked, no answer yet
  Bound,          // held; key grabs: each registration says whether it held
  Denied,         // the member or the desktop refused them
  PortalMissing,  // no global-shortcut portal on this desktop
  SessionClosed,  // the desktop ended the session: no more presses
  Failed,         // any other error the desktop gave
};
struct ShortcutStatus {
  ShortcutRoute route = ShortcutRoute::None;
  ShortcutOutcome outcome = ShortcutOutcome::Waiting;
  // Shortcut id -> the trigger the desktop reports ("Ctrl+Alt+M"), where
  // the desktop says it; the member may have changed it there.
  std::map<std::string, std::string> triggers;
  bool operator==(const ShortcutStatus&) const = default;
};

// System-wide keyboard shortcuts that work while any application has focus.
class GlobalShortcuts {
 public:
  using Handler = std::function<void(const Shortcut& shortcut, KeyState state)>;

  virtual ~GlobalShortcuts() = default;
  // Installed once, before any registration; called on the UI thread for
  // every registered shortcut as it is pressed and released.
  virtual void set_handler(Handler handler) = 0;
  // Holds the exact combination until the process ends; false when the
  // desktop refuses it (another program holds it, no X server). Through
  // the portal the answer comes later: true means asked, status() tells.
  virtual bool register_shortcut(const Shortcut& shortcut, const ShortcutName& name) = 0;
  virtual ShortcutStatus status() const = 0;
};

}  // namespace ardesia::ports
