#include "platform/linux/x11_properties.h"

#include <memory>

namespace ardesia::platform::x11 {
namespace {

int ignore_error(Display*, XErrorEvent*) { return 0; }

}  // namespace

IgnoredErrors::IgnoredErrors(Display* display)
    : display_(display), previous_(XSetErrorHandler(&ignore_error)) {}

IgnoredErrors::~IgnoredErrors() {
  XSync(display_, False);
  XSetErrorHandler(previous_);
}

std::vector<unsigned long> list_property(Display* display, Window window, Atom property,
                                         Atom type) {
  Atom actual_type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* raw = nullptr;
  const int status = XGetWindowProperty(display, window, property, 0, 4096, False, type,
                                        &actual_type, &format, &count, &remaining, &raw);
  std::unique_ptr<unsigned char, XFreeDeleter> data(raw);
  if (status != Success || actual_type != type || format != 32 || !data) return {};
  const auto* items = reinterpret_cast<const unsigned long*>(data.get());
  return {items, items + count};
}

std::optional<unsigned long> single_property(Display* display, Window window, Atom property,
                                             Atom type) {
  const auto items = list_property(display, window, property, type);
  if (items.empty()) return std::nullopt;
  return items.front();
}

}  // namespace ardesia::platform::x11
