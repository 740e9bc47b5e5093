#include "platform/linux/desktop_query_x11.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>

#include "platform/linux/x11_properties.h"

namespace ardesia::platform {
namespace {

using x11::IgnoredErrors;
using x11::list_property;
using x11::XFreeDeleter;

constexpr std::size_t kMaxTaskbars = 9;

// The client list of the window manager, else every top-level window.
std::vector<unsigned long> top_level_windows(Display* display, Window root) {
  const Atom client_list = XInternAtom(display, "_NET_CLIENT_LIST", False);
  auto windows = list_property(display, root, client_list, XA_WINDOW);
  if (!windows.empty()) return windows;
  Window root_return = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, root, &root_return, &parent, &children, &count) == 0) return {};
  std::unique_ptr<Window, XFreeDeleter> owned(children);
  return {children, children + count};
}

}  // namespace

struct X11DesktopQuery::Pointer {
  unsigned int mask = 0;
  int x = 0;
  int y = 0;
};

void X11DesktopQuery::DisplayCloser::operator()(_XDisplay* display) const {
  if (display != nullptr) XCloseDisplay(display);
}

X11DesktopQuery::X11DesktopQuery() : display_(XOpenDisplay(nullptr)) {}

X11DesktopQuery::~X11DesktopQuery() = default;

std::optional<X11DesktopQuery::Pointer> X11DesktopQuery::query_pointer() const {
  if (!display_) return std::nullopt;
  Display* display = display_.get();
  Window root = 0;
  Window child = 0;
  int window_x = 0;
  int window_y = 0;
  Pointer pointer;
  if (XQueryPointer(display, DefaultRootWindow(display), &root, &child, &pointer.x, &pointer.y,
                    &window_x, &window_y, &pointer.mask) == False) {
    return std::nullopt;
  }
  return pointer;
}

std::array<bool, 3> X11DesktopQuery::mouse_buttons_down() const {
  const auto pointer = query_pointer();
  if (!pointer) return {false, false, false};
  // X numbers the middle button 2 and the right one 3.
  return {(pointer->mask & Button1Mask) != 0, (pointer->mask & Button3Mask) != 0,
          (pointer->mask & Button2Mask) != 0};
}

std::optional<ports::Point> X11DesktopQuery::cursor_position() const {
  const auto pointer = query_pointer();
  if (!pointer) return std::nullopt;
  return ports::Point{pointer->x, pointer->y};
}

std::vector<std::int64_t> X11DesktopQuery::taskbar_windows() const {
  if (!display_) return {};
  Display* display = display_.get();
  const IgnoredErrors ignored(display);
  const Atom window_type = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
  const Atom dock = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DOCK", False);
  std::vector<std::int64_t> docks;
  for (const unsigned long window : top_level_windows(display, DefaultRootWindow(display))) {
    const auto types = list_property(display, window, window_type, XA_ATOM);
    if (std::find(types.begin(), types.end(), dock) == types.end()) continue;
    docks.push_back(static_cast<std::int64_t>(window));
    if (docks.size() == kMaxTaskbars) break;
  }
  return docks;
}

std::optional<ports::Rect> X11DesktopQuery::window_rect(std::int64_t handle) const {
  if (!display_ || handle <= 0) return std::nullopt;
  Display* display = display_.get();
  const IgnoredErrors ignored(display);
  const auto window = static_cast<Window>(handle);
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0) return std::nullopt;
  int x = 0;
  int y = 0;
  Window child = 0;
  if (XTranslateCoordinates(display, window, attributes.root, 0, 0, &x, &y, &child) == False) {
    return std::nullopt;
  }
  return ports::Rect{x, y, attributes.width, attributes.height};
}

}  // namespace ardesia::platform
