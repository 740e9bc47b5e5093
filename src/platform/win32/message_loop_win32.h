#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <mutex>

#include "platform/win32/own_window_win32.h"
#include "ports/ui_thread.h"

namespace ardesia::win32 {

// The UI thread's message loop, made on that thread. Posted tasks wait in a
// queue under a mutex; one posted message to a message-only window wakes the
// loop for all that arrived since, so none is lost and each runs on the UI
// thread, in the order posted. Tasks posted once the loop has ended, or while
// this object is being destroyed, are dropped (destroyed, never run).
class MessageLoop final : public ports::UiThread {
 public:
  MessageLoop();
  ~MessageLoop() override;
  MessageLoop(const MessageLoop&) = delete;
  MessageLoop& operator=(const MessageLoop&) = delete;

  // False when the window could not be made: posted tasks are then dropped.
  bool ready() const { return window_.valid(); }

  // Safe from any thread.
  void post(std::function<void()> task) override;

  // Dispatches the thread's messages until quit(); returns quit's code.
  int run();
  // Ends run() with `code` once the messages already posted have been handled.
  // From any thread: the loop's own thread ends it (PostQuitMessage).
  void quit(int code);

  bool on_loop_thread() const { return GetCurrentThreadId() == thread_; }

 private:
  std::optional<LRESULT> on_message(UINT message, WPARAM wparam);
  void run_posted();
  // Drops what is queued and takes no more.
  void close();

  const DWORD thread_ = GetCurrentThreadId();
  std::mutex mutex_;
  std::deque<std::function<void()>> tasks_;
  bool wake_posted_ = false;
  bool closed_ = false;
  OwnWindow window_;
};

}  // namespace ardesia::win32
