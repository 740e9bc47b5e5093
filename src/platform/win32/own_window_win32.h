#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string_view>

#include "platform/windows/win_handles.h"

namespace ardesia::win32 {

// A window of a class of its own whose messages go to `handler`; made on the
// calling thread, and destroyed there with this object. A handler that
// returns nothing leaves the message to DefWindowProcW.
class OwnWindow {
 public:
  using Handler = std::function<std::optional<LRESULT>(UINT message, WPARAM, LPARAM)>;
  enum class Kind {
    // Gets posted and sent messages only: never shown, never enumerated.
    MessageOnly,
    // Never shown either, but a top-level window also hears broadcasts
    // (TaskbarCreated), which message-only windows never get.
    // https://learn.microsoft.com/windows/win32/winmsg/window-features#message-only-windows
    HiddenTopLevel,
  };

  OwnWindow(std::wstring_view class_prefix, Kind kind, Handler handler);
  OwnWindow(const OwnWindow&) = delete;
  OwnWindow& operator=(const OwnWindow&) = delete;

  HWND get() const { return window_.get(); }
  bool valid() const { return window_.valid(); }

 private:
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  // Declared in this order so the window goes first, while its handler and
  // class still exist.
  Handler handler_;
  platform::WindowClass class_;
  platform::UniqueWindow window_;
};

}  // namespace ardesia::win32
