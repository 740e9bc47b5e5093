#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <vector>

// Small helpers over Xlib shared by the X11 adapters.
namespace ardesia::platform::x11 {

// Windows may vanish between two requests; Xlib's default handler would end
// the process on the resulting BadWindow, so errors are dropped meanwhile.
class IgnoredErrors {
 public:
  explicit IgnoredErrors(Display* display);
  ~IgnoredErrors();
  IgnoredErrors(const IgnoredErrors&) = delete;
  IgnoredErrors& operator=(const IgnoredErrors&) = delete;

 private:
  Display* display_;
  XErrorHandler previous_;
};

struct XFreeDeleter {
  void operator()(void* data) const {
    if (data != nullptr) XFree(data);
  }
};

// A property holding a list of 32-bit items (windows, atoms, cardinals),
// which Xlib hands over as longs; empty when absent or of another type.
std::vector<unsigned long> list_property(Display* display, Window window, Atom property,
                                         Atom type);

// The first item of such a property.
std::optional<unsigned long> single_property(Display* display, Window window, Atom property,
                                             Atom type);

}  // namespace ardesia::platform::x11
