#include "platform/linux/full_screen_x11.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

#include "platform/linux/x11_properties.h"

namespace ardesia::platform {
namespace {

// _NET_WM_DESKTOP of a window shown on every desktop.
constexpr std::uint32_t kAllDesktops = 0xFFFFFFFF;

Atom atom(Display* display, const char* name) { return XInternAtom(display, name, False); }

}  // namespace

void X11FullScreenCheck::DisplayCloser::operator()(_XDisplay* display) const {
  if (display != nullptr) XCloseDisplay(display);
}

X11FullScreenCheck::X11FullScreenCheck() : display_(XOpenDisplay(nullptr)) {}

X11FullScreenCheck::~X11FullScreenCheck() = default;

bool X11FullScreenCheck::another_program_full_screen() {
  std::lock_guard lock(mutex_);
  if (!display_) return false;
  Display* display = display_.get();
  const x11::IgnoredErrors ignored(display);
  const Window root = DefaultRootWindow(display);
  const auto active =
      x11::single_property(display, root, atom(display, "_NET_ACTIVE_WINDOW"), XA_WINDOW);
  if (!active || *active == 0) return false;
  const auto states =
      x11::list_property(display, *active, atom(display, "_NET_WM_STATE"), XA_ATOM);
  if (std::find(states.begin(), states.end(), atom(display, "_NET_WM_STATE_FULLSCREEN")) ==
      states.end()) {
    return false;
  }
  // Our own full screen (the site's video) is the member looking at us.
  const auto pid =
      x11::single_property(display, *active, atom(display, "_NET_WM_PID"), XA_CARDINAL);
  if (pid && *pid == static_cast<unsigned long>(getpid())) return false;
  const auto current =
      x11::single_property(display, root, atom(display, "_NET_CURRENT_DESKTOP"), XA_CARDINAL);
  const auto desktop =
      x11::single_property(display, *active, atom(display, "_NET_WM_DESKTOP"), XA_CARDINAL);
  // Xlib hands 32-bit items over in longs, sign-extended: compare 32 bits.
  return !current || !desktop || static_cast<std::uint32_t>(*desktop) == kAllDesktops ||
         static_cast<std::uint32_t>(*desktop) == static_cast<std::uint32_t>(*current);
}

}  // namespace ardesia::platform
