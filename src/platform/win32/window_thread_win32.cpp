#include "platform/win32/window_thread_win32.h"

#include <memory>

namespace ardesia::win32 {
namespace {

constexpr UINT kRunNow = WM_APP + 1;
constexpr UINT kRunPosted = WM_APP + 2;

const platform::WindowClass& thread_window_class(WNDPROC procedure) {
  static const platform::WindowClass registered(L"ArdesiaFinestreFilo", procedure);
  return registered;
}

}  // namespace

WindowThread::WindowThread()
    : thread_id_(GetCurrentThreadId()),
      window_(CreateWindowExW(0, thread_window_class(&procedure).name(), L"", 0, 0, 0, 0, 0,
                              HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr)) {}

WindowThread::~WindowThread() {
  // Work posted and never run is freed with the window's queue.
  MSG message;
  while (window_.valid() &&
         PeekMessageW(&message, window_.get(), kRunPosted, kRunPosted, PM_REMOVE)) {
    delete reinterpret_cast<std::function<void()>*>(message.lParam);
  }
}

void WindowThread::run(const std::function<void()>& work) const {
  if (on_this_thread()) {
    work();
    return;
  }
  // SendMessage waits for the windows' thread to run it.
  SendMessageW(window_.get(), kRunNow, 0, reinterpret_cast<LPARAM>(&work));
}

void WindowThread::post(std::function<void()> work) const {
  auto owned = std::make_unique<std::function<void()>>(std::move(work));
  if (PostMessageW(window_.get(), kRunPosted, 0, reinterpret_cast<LPARAM>(owned.get()))) {
    owned.release();
  }
}

LRESULT CALLBACK WindowThread::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == kRunNow) {
    (*reinterpret_cast<const std::function<void()>*>(lparam))();
    return 0;
  }
  if (message == kRunPosted) {
    const std::unique_ptr<std::function<void()>> work(
        reinterpret_cast<std::function<void()>*>(lparam));
    (*work)();
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace ardesia::win32
