#include "platform/windows/desktop_query_win.h"

#include <windows.h>

namespace ardesia::platform {
namespace {

constexpr int kMaxSecondaryTaskbars = 8;

bool is_down(int virtual_key) {
  // The most significant bit says the button is down now.
  // https://learn.microsoft.com/windows/win32/api/winuser/nf-winuser-getasynckeystate
  return (static_cast<unsigned short>(GetAsyncKeyState(virtual_key)) & 0x8000u) != 0;
}

std::int64_t handle_number(HWND window) {
  return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(window));
}

}  // namespace

std::array<bool, 3> WindowsDesktopQuery::mouse_buttons_down() const {
  return {is_down(VK_LBUTTON), is_down(VK_RBUTTON), is_down(VK_MBUTTON)};
}

std::optional<ports::Point> WindowsDesktopQuery::cursor_position() const {
  POINT point{};
  if (!GetCursorPos(&point)) return std::nullopt;
  return ports::Point{point.x, point.y};
}

std::vector<std::int64_t> WindowsDesktopQuery::taskbar_windows() const {
  std::vector<std::int64_t> taskbars;
  if (HWND primary = FindWindowW(L"Shell_TrayWnd", nullptr)) {
    taskbars.push_back(handle_number(primary));
  }
  HWND previous = nullptr;
  for (int i = 0; i < kMaxSecondaryTaskbars; ++i) {
    previous = FindWindowExW(nullptr, previous, L"Shell_SecondaryTrayWnd", nullptr);
    if (previous == nullptr) break;
    taskbars.push_back(handle_number(previous));
  }
  return taskbars;
}

std::optional<ports::Rect> WindowsDesktopQuery::window_rect(std::int64_t handle) const {
  const auto window = reinterpret_cast<HWND>(static_cast<std::intptr_t>(handle));
  RECT rect{};
  if (window == nullptr || !GetWindowRect(window, &rect)) return std::nullopt;
  return ports::Rect{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

}  // namespace ardesia::platform
