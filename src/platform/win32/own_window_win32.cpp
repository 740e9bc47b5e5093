#include "platform/win32/own_window_win32.h"

#include <utility>

namespace ardesia::win32 {

OwnWindow::OwnWindow(std::wstring_view class_prefix, Kind kind, Handler handler)
    : handler_(std::move(handler)), class_(class_prefix, &procedure) {
  if (!class_.registered()) return;
  const HWND parent = kind == Kind::MessageOnly ? HWND_MESSAGE : nullptr;
  const DWORD style = kind == Kind::MessageOnly ? 0 : WS_POPUP;
  window_ = platform::UniqueWindow(CreateWindowExW(0, class_.name(), L"", style, 0, 0, 0, 0, parent,
                                                   nullptr, GetModuleHandleW(nullptr), nullptr));
  if (window_.valid()) {
    SetWindowLongPtrW(window_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
}

LRESULT CALLBACK OwnWindow::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // Null until the constructor has set it: the creation messages go to the default.
  auto* self = reinterpret_cast<OwnWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self != nullptr && self->handler_) {
    if (const auto result = self->handler_(message, wparam, lparam)) return *result;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace ardesia::win32
