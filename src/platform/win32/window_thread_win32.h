#pragma once

#include <windows.h>

#include <functional>

#include "platform/windows/win_handles.h"

namespace ardesia::win32 {

// The thread the shell's windows live on (the one that makes this object),
// reached from any thread through a message-only window of its own.
class WindowThread {
 public:
  WindowThread();
  ~WindowThread();
  WindowThread(const WindowThread&) = delete;
  WindowThread& operator=(const WindowThread&) = delete;

  bool on_this_thread() const { return GetCurrentThreadId() == thread_id_; }
  // Runs `work` on the windows' thread and waits for it; at once when called there.
  void run(const std::function<void()>& work) const;
  // Runs `work` on the windows' thread from its message loop, later: for
  // what must not happen inside the handler that asks for it.
  void post(std::function<void()> work) const;

 private:
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  DWORD thread_id_;
  platform::UniqueWindow window_;
};

}  // namespace ardesia::win32
