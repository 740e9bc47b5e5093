#pragma once

#include <memory>
#include <mutex>

struct _XDisplay;

namespace ardesia::platform {

// Whether the member is busy in a full-screen window of another program (a
// game, a film, a presentation) on the current desktop: the active window as
// the window manager reports it (EWMH) carries _NET_WM_STATE_FULLSCREEN.
// https://specifications.freedesktop.org/wm-spec/latest/
// Over an X connection of its own, so any thread may ask; without a display
// (or a window manager that says) the answer is no.
class X11FullScreenCheck {
 public:
  X11FullScreenCheck();
  ~X11FullScreenCheck();
  X11FullScreenCheck(const X11FullScreenCheck&) = delete;
  X11FullScreenCheck& operator=(const X11FullScreenCheck&) = delete;

  bool another_program_full_screen();

 private:
  struct DisplayCloser {
    void operator()(_XDisplay* display) const;
  };
  std::mutex mutex_;
  std::unique_ptr<_XDisplay, DisplayCloser> display_;
};

}  // namespace ardesia::platform
