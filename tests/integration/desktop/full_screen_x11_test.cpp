// The full-screen check against a real X server (Xvfb). No window manager
// runs there, so the test writes the EWMH properties a window manager would.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "platform/linux/full_screen_x11.h"
#include "xvfb.h"

// Xlib's macros (None, Bool, Status) clash with GoogleTest and Qt: last.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace ardesia::platform {
namespace {

// Xvfb for the whole suite, made the process's DISPLAY, with a connection.
class XDisplay {
 public:
  XDisplay() {
    if (xvfb_.display().isEmpty()) return;
    setenv("DISPLAY", xvfb_.display().toLatin1().constData(), 1);
    display_ = XOpenDisplay(nullptr);
  }
  ~XDisplay() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  XDisplay(const XDisplay&) = delete;
  XDisplay& operator=(const XDisplay&) = delete;
  Display* display() const { return display_; }

 private:
  testing::Xvfb xvfb_;
  Display* display_ = nullptr;
};

// What the window manager says about the desktop and its active window.
struct Desktop {
  const char* name;
  bool active = true;
  bool full_screen = true;
  std::optional<unsigned long> pid = std::nullopt;  // none: not set
  unsigned long window_desktop = 1;
  unsigned long current_desktop = 1;
  bool expected;
};

class FullScreenX11Test : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { xvfb_ = new XDisplay(); }
  static void TearDownTestSuite() {
    delete xvfb_;
    xvfb_ = nullptr;
  }
  void SetUp() override { ASSERT_NE(xvfb_->display(), nullptr) << "Xvfb did not start"; }

  static Atom atom(const char* name) { return XInternAtom(xvfb_->display(), name, False); }
  static void set(Window window, const char* property, Atom type, unsigned long value) {
    XChangeProperty(xvfb_->display(), window, atom(property), type, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&value), 1);
  }

  // Plays the window manager for one case.
  static void arrange(const Desktop& desktop) {
    Display* display = xvfb_->display();
    const Window root = DefaultRootWindow(display);
    const Window window = XCreateSimpleWindow(display, root, 0, 0, 100, 100, 0, 0, 0);
    const Atom state = atom(desktop.full_screen ? "_NET_WM_STATE_FULLSCREEN" : "_NET_WM_STATE_ABOVE");
    set(window, "_NET_WM_STATE", XA_ATOM, state);
    if (desktop.pid) set(window, "_NET_WM_PID", XA_CARDINAL, *desktop.pid);
    set(window, "_NET_WM_DESKTOP", XA_CARDINAL, desktop.window_desktop);
    set(root, "_NET_CURRENT_DESKTOP", XA_CARDINAL, desktop.current_desktop);
    set(root, "_NET_ACTIVE_WINDOW", XA_WINDOW, desktop.active ? window : 0);
    XSync(display, False);
  }

  static XDisplay* xvfb_;
};

XDisplay* FullScreenX11Test::xvfb_ = nullptr;

TEST_F(FullScreenX11Test, OnlyAnotherProgramsFullScreenWindowHereCounts) {
  const unsigned long self = static_cast<unsigned long>(getpid());
  const Desktop cases[] = {
      {.name = "another program full screen", .pid = self + 1, .expected = true},
      {.name = "no pid told", .expected = true},
      {.name = "shown on every desktop", .pid = self + 1, .window_desktop = 0xFFFFFFFF,
       .expected = true},
      {.name = "not full screen", .full_screen = false, .pid = self + 1, .expected = false},
      {.name = "no active window", .active = false, .pid = self + 1, .expected = false},
      {.name = "our own full screen", .pid = self, .expected = false},
      {.name = "on another desktop", .pid = self + 1, .window_desktop = 2, .expected = false},
  };
  X11FullScreenCheck check;
  for (const auto& desktop : cases) {
    arrange(desktop);
    EXPECT_EQ(check.another_program_full_screen(), desktop.expected) << desktop.name;
  }
}

TEST(FullScreenX11WithoutDisplayTest, NoDisplayIsNeverBusy) {
  const char* saved = std::getenv("DISPLAY");
  const std::string previous = saved != nullptr ? saved : "";
  setenv("DISPLAY", ":9999", 1);
  X11FullScreenCheck check;
  EXPECT_FALSE(check.another_program_full_screen());
  if (saved != nullptr) setenv("DISPLAY", previous.c_str(), 1);
  else unsetenv("DISPLAY");
}

}  // namespace
}  // namespace ardesia::platform
