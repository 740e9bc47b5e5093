#include "platform/windows/bring_to_foreground_win.h"

#include <windows.h>

#include <optional>

namespace ardesia::platform {
namespace {

// This thread's input joined to another thread's, for as long as it lives.
// https://learn.microsoft.com/windows/win32/api/winuser/nf-winuser-attachthreadinput
class AttachedInput {
 public:
  AttachedInput(DWORD self, DWORD other)
      : self_(self), other_(other), attached_(AttachThreadInput(self, other, TRUE) != FALSE) {}
  ~AttachedInput() {
    if (attached_) AttachThreadInput(self_, other_, FALSE);
  }
  AttachedInput(const AttachedInput&) = delete;
  AttachedInput& operator=(const AttachedInput&) = delete;

 private:
  DWORD self_;
  DWORD other_;
  bool attached_;
};

}  // namespace

bool bring_to_foreground(std::int64_t handle) {
  const auto window = reinterpret_cast<HWND>(static_cast<std::intptr_t>(handle));
  if (window == nullptr || !IsWindow(window)) return false;
  const DWORD foreground_thread = GetWindowThreadProcessId(GetForegroundWindow(), nullptr);
  const DWORD this_thread = GetCurrentThreadId();
  std::optional<AttachedInput> attached;
  if (foreground_thread != 0 && foreground_thread != this_thread) {
    attached.emplace(this_thread, foreground_thread);
  }
  BringWindowToTop(window);
  SetForegroundWindow(window);
  return GetForegroundWindow() == window;
}

}  // namespace ardesia::platform
