#include "platform/windows/window_subclass_win.h"

#include <commctrl.h>

namespace ardesia::platform {

WindowSubclass::WindowSubclass(HWND window, Handler handler) : handler_(std::move(handler)) {
  if (IsWindow(window) &&
      SetWindowSubclass(window, procedure, id(), reinterpret_cast<DWORD_PTR>(this))) {
    window_ = window;
  }
}

WindowSubclass::~WindowSubclass() {
  if (window_ != nullptr) RemoveWindowSubclass(window_, procedure, id());
}

LRESULT CALLBACK WindowSubclass::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                           UINT_PTR id, DWORD_PTR reference) {
  auto* self = reinterpret_cast<WindowSubclass*>(reference);
  if (message == WM_NCDESTROY) {
    // The window's last message: it goes on without this subclass, and the
    // handle, soon another window's, is forgotten.
    RemoveWindowSubclass(window, procedure, id);
    self->window_ = nullptr;
  } else if (const auto answer = self->handler_(message, wparam, lparam)) {
    return *answer;
  }
  return DefSubclassProc(window, message, wparam, lparam);
}

}  // namespace ardesia::platform
