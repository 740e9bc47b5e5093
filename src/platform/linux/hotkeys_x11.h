#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "ports/hotkeys.h"

class QSocketNotifier;
struct _XDisplay;

namespace ardesia::platform {

// Global shortcuts as passive key grabs on the X root window, through a
// connection of our own watched by the Qt event loop. Keys are grabbed by
// keycode (the physical key), in every Caps Lock / Num Lock combination, so a
// shortcut works whatever the layout and lock state.
class X11Hotkeys final : public ports::GlobalShortcuts {
 public:
  // Takes over an open connection; must be made on the UI thread.
  explicit X11Hotkeys(_XDisplay* display);
  ~X11Hotkeys() override;
  X11Hotkeys(const X11Hotkeys&) = delete;
  X11Hotkeys& operator=(const X11Hotkeys&) = delete;

  void set_handler(Handler handler) override;
  bool register_shortcut(const ports::Shortcut& shortcut, const ports::ShortcutName& name) override;
  ports::ShortcutStatus status() const override;

 private:
  struct Grab {
    ports::Shortcut shortcut;
    unsigned keycode;
    unsigned modifiers;
  };
  struct DisplayCloser {
    void operator()(_XDisplay* display) const;
  };

  std::vector<unsigned> lock_combinations() const;
  void read_events();
  void on_key(bool pressed, unsigned keycode, unsigned state);

  std::unique_ptr<_XDisplay, DisplayCloser> display_;
  // Declared after the display so it is destroyed before the connection closes.
  std::unique_ptr<QSocketNotifier> notifier_;
  unsigned num_lock_mask_ = 0;
  std::vector<Grab> grabs_;
  // The grabbed key being held: auto-repeat presses of it are not reported again.
  std::optional<Grab> held_;
  Handler handler_;
};

// X11Hotkeys on the X server named by $DISPLAY; without one, shortcuts that
// never register.
std::unique_ptr<ports::GlobalShortcuts> make_x11_hotkeys();

}  // namespace ardesia::platform
