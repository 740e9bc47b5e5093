#include "platform/linux/hotkeys_x11.h"

#include <QSocketNotifier>
#include <algorithm>
#include <array>
#include <atomic>
#include <utility>

#include "platform/null/hotkeys_null.h"

// Xlib last: its macros (None, KeyPress, Bool...) clash with Qt's names.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <linux/input-event-codes.h>

namespace ardesia::platform {
namespace {

// X servers on evdev or libinput number every key as its Linux input code + 8,
// which names the key's position whatever layout is loaded.
constexpr unsigned kEvdevToX11 = 8;

constexpr std::array<std::pair<ports::PhysicalKey, unsigned>, 2> kEvdevCodes{{
    {ports::PhysicalKey::KeyM, KEY_M},
    {ports::PhysicalKey::KeyV, KEY_V},
}};

constexpr std::array<std::pair<bool ports::Modifiers::*, unsigned>, 4> kModifierMasks{{
    {&ports::Modifiers::control, ControlMask},
    {&ports::Modifiers::alt, Mod1Mask},
    {&ports::Modifiers::shift, ShiftMask},
    {&ports::Modifiers::super, Mod4Mask},
}};

constexpr unsigned kShortcutMasks = ControlMask | Mod1Mask | ShiftMask | Mod4Mask;

unsigned keycode_of(ports::PhysicalKey key) {
  for (const auto& [physical, evdev] : kEvdevCodes) {
    if (physical == key) return evdev + kEvdevToX11;
  }
  return 0;
}

unsigned mask_of(const ports::Modifiers& modifiers) {
  unsigned mask = 0;
  for (const auto& [member, bit] : kModifierMasks) {
    if (modifiers.*member) mask |= bit;
  }
  return mask;
}

// The modifier bit Num Lock sits on (Mod2 on most servers, 0 if none).
unsigned find_num_lock_mask(Display* display) {
  const KeyCode num_lock = XKeysymToKeycode(display, XK_Num_Lock);
  XModifierKeymap* map = XGetModifierMapping(display);
  if (map == nullptr) return 0;
  unsigned mask = 0;
  for (int modifier = 0; modifier < 8 && num_lock != 0; ++modifier) {
    for (int k = 0; k < map->max_keypermod; ++k) {
      if (map->modifiermap[modifier * map->max_keypermod + k] == num_lock) mask = 1u << modifier;
    }
  }
  XFreeModifiermap(map);
  return mask;
}

// Xlib reports errors through one process-wide handler; it is swapped in only
// around our own grab requests, so a refused grab (BadAccess: another program
// holds the combination) is noted here instead of ending the process.
std::atomic<bool> grab_refused{false};

int note_refused_grab(Display*, XErrorEvent*) {
  grab_refused = true;
  return 0;
}

}  // namespace

void X11Hotkeys::DisplayCloser::operator()(_XDisplay* display) const { XCloseDisplay(display); }

X11Hotkeys::X11Hotkeys(_XDisplay* display) : display_(display) {
  // Holding the keys then repeats presses without releases in between, so
  // repeats can be told apart from new presses.
  Bool supported = False;
  XkbSetDetectableAutoRepeat(display_.get(), True, &supported);
  num_lock_mask_ = find_num_lock_mask(display_.get());
  notifier_ =
      std::make_unique<QSocketNotifier>(ConnectionNumber(display_.get()), QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                   [this] { read_events(); });
}

X11Hotkeys::~X11Hotkeys() = default;

void X11Hotkeys::set_handler(Handler handler) { handler_ = std::move(handler); }

std::vector<unsigned> X11Hotkeys::lock_combinations() const {
  std::vector<unsigned> combinations{0, LockMask};
  if (num_lock_mask_ != 0) {
    combinations.push_back(num_lock_mask_);
    combinations.push_back(num_lock_mask_ | LockMask);
  }
  return combinations;
}

ports::ShortcutStatus X11Hotkeys::status() const {
  return {ports::ShortcutRoute::KeyGrabs, ports::ShortcutOutcome::Bound, {}};
}

bool X11Hotkeys::register_shortcut(const ports::Shortcut& shortcut, const ports::ShortcutName&) {
  Display* display = display_.get();
  const unsigned keycode = keycode_of(shortcut.key);
  const unsigned modifiers = mask_of(shortcut.modifiers);
  const Window root = DefaultRootWindow(display);

  XSync(display, False);  // earlier errors go to the handler they belong to
  grab_refused = false;
  const XErrorHandler previous = XSetErrorHandler(&note_refused_grab);
  for (const unsigned locks : lock_combinations()) {
    XGrabKey(display, static_cast<int>(keycode), modifiers | locks, root, False, GrabModeAsync,
             GrabModeAsync);
  }
  XSync(display, False);
  const bool refused = grab_refused;
  if (refused) {
    // Half a shortcut (some lock states only) would be worse than none.
    for (const unsigned locks : lock_combinations()) {
      XUngrabKey(display, static_cast<int>(keycode), modifiers | locks, root);
    }
    XSync(display, False);
  }
  XSetErrorHandler(previous);
  if (!refused) grabs_.push_back({shortcut, keycode, modifiers});
  // XSync may have queued events that the socket notifier will not see again.
  read_events();
  return !refused;
}

void X11Hotkeys::read_events() {
  Display* display = display_.get();
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == KeyPress || event.type == KeyRelease) {
      on_key(event.type == KeyPress, event.xkey.keycode, event.xkey.state);
    }
  }
}

void X11Hotkeys::on_key(bool pressed, unsigned keycode, unsigned state) {
  if (!pressed) {
    // The modifiers may already be up when the key comes up: match the key only.
    if (held_ && held_->keycode == keycode) {
      const ports::Shortcut released = held_->shortcut;
      held_.reset();
      if (handler_) handler_(released, ports::KeyState::Released);
    }
    return;
  }
  const unsigned modifiers = state & kShortcutMasks;
  const auto grab = std::ranges::find_if(grabs_, [&](const Grab& candidate) {
    return candidate.keycode == keycode && candidate.modifiers == modifiers;
  });
  if (grab == grabs_.end()) return;
  if (held_ && held_->keycode == keycode) return;  // auto-repeat
  held_ = *grab;
  if (handler_) handler_(grab->shortcut, ports::KeyState::Pressed);
}

std::unique_ptr<ports::GlobalShortcuts> make_x11_hotkeys() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return std::make_unique<NullHotkeys>();
  return std::make_unique<X11Hotkeys>(display);
}

}  // namespace ardesia::platform
