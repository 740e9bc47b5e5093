#include "platform/linux/session_type_linux.h"

#include <gtest/gtest.h>

namespace ardesia::platform {
namespace {

struct SessionCase {
  const char* qt_platform;
  const char* wayland_display;
  const char* session_type;
  bool wayland;
};

const SessionCase kSessions[] = {
    {"wayland", "wayland-0", "wayland", true},
    {"wayland-egl", "wayland-0", "wayland", true},
    // Forced onto XWayland in a Wayland session.
    {"xcb", "wayland-0", "wayland", true},
    {"xcb", "", "x11", false},
    // A Wayland socket left in the environment of an X11 session.
    {"xcb", "wayland-0", "x11", false},
    {"xcb", "", "wayland", false},
    {"offscreen", "", "", false},
};

TEST(WaylandSession, ThePlatformOrTheSessionDecides) {
  for (const auto& row : kSessions) {
    EXPECT_EQ(wayland_session(row.qt_platform, row.wayland_display, row.session_type), row.wayland)
        << row.qt_platform << " " << row.wayland_display << " " << row.session_type;
  }
}

}  // namespace
}  // namespace ardesia::platform
