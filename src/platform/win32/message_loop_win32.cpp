#include "platform/win32/message_loop_win32.h"

#include <utility>

namespace ardesia::win32 {
namespace {

constexpr UINT kRunPosted = WM_APP + 1;
constexpr UINT kQuit = WM_APP + 2;

}  // namespace

MessageLoop::MessageLoop()
    : window_(L"ArdesiaMessageLoop", OwnWindow::Kind::MessageOnly,
              [this](UINT message, WPARAM wparam, LPARAM) { return on_message(message, wparam); }) {
  if (!window_.valid()) close();
}

MessageLoop::~MessageLoop() { close(); }

std::optional<LRESULT> MessageLoop::on_message(UINT message, WPARAM wparam) {
  switch (message) {
    case kRunPosted:
      run_posted();
      return 0;
    case kQuit:
      PostQuitMessage(static_cast<int>(wparam));
      return 0;
    default:
      return std::nullopt;
  }
}

void MessageLoop::post(std::function<void()> task) {
  std::unique_lock lock(mutex_);
  if (closed_) {
    lock.unlock();
    return;  // `task` is destroyed here, outside the lock
  }
  tasks_.push_back(std::move(task));
  if (wake_posted_) return;
  // Posted under the lock, so the window cannot be destroyed in between.
  // When the queue is full the task waits for the next post to wake the loop.
  wake_posted_ = PostMessageW(window_.get(), kRunPosted, 0, 0) != FALSE;
}

void MessageLoop::run_posted() {
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(tasks_);
    wake_posted_ = false;
  }
  // Tasks these tasks post wake the loop again: other messages get their turn.
  for (auto& task : batch) {
    if (task) task();
  }
}

int MessageLoop::run() {
  MSG message{};
  int code = 0;
  for (;;) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) {
      code = static_cast<int>(message.wParam);
      break;
    }
    if (got == -1) break;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  close();
  return code;
}

void MessageLoop::quit(int code) {
  if (on_loop_thread()) {
    PostQuitMessage(code);
    return;
  }
  std::lock_guard lock(mutex_);
  if (!closed_) PostMessageW(window_.get(), kQuit, static_cast<WPARAM>(code), 0);
}

void MessageLoop::close() {
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    dropped.swap(tasks_);
  }
}

}  // namespace ardesia::win32
