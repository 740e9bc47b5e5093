#pragma once

#include <windows.h>

#include <functional>
#include <optional>

namespace ardesia::platform {

// A subclass of a window someone else owns (SetWindowSubclass), removed when
// this object goes or, if the window goes first, while it is destroyed
// (WM_NCDESTROY), as the subclassing rules ask:
// https://learn.microsoft.com/windows/win32/controls/subclassing-overview
// Made, used and destroyed on the window's thread. Each object is a subclass
// of its own, so two on one window never replace each other.
class WindowSubclass {
 public:
  // What the subclass does with a message: the answer when it took the
  // message, nothing to pass it on to the window.
  using Handler = std::function<std::optional<LRESULT>(UINT message, WPARAM wparam, LPARAM lparam)>;

  WindowSubclass(HWND window, Handler handler);
  ~WindowSubclass();
  WindowSubclass(const WindowSubclass&) = delete;
  WindowSubclass& operator=(const WindowSubclass&) = delete;

  // The subclassed window; null when the subclass could not be set or the
  // window has been destroyed since.
  HWND window() const { return window_; }

 private:
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                    UINT_PTR id, DWORD_PTR reference);
  UINT_PTR id() const { return reinterpret_cast<UINT_PTR>(this); }

  HWND window_ = nullptr;
  Handler handler_;
};

}  // namespace ardesia::platform
