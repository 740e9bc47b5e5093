#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/windows/win_handles.h"

namespace ardesia::stand_in {

// Work run later on the thread that made the queue, from that thread's
// message loop (a message-only window of the stand-in's), as the runtime
// raises its events and completions: never inside the call that caused them,
// one at a time, in the order they were posted.
class UiQueue : public std::enable_shared_from_this<UiQueue> {
 public:
  // On the UI thread; null if the window cannot be made.
  static std::shared_ptr<UiQueue> make_for_this_thread();
  UiQueue(const UiQueue&) = delete;
  UiQueue& operator=(const UiQueue&) = delete;
  // On the UI thread. Work that never ran is dropped.
  ~UiQueue();

  // From any thread.
  void post(std::function<void()> work);
  bool on_its_thread() const { return GetCurrentThreadId() == thread_; }

 private:
  UiQueue();
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  void run_posted();

  platform::WindowClass class_;
  platform::UniqueWindow window_;
  const DWORD thread_;
  std::mutex mutex_;
  std::deque<std::function<void()>> posted_;
  bool woken_ = false;
};

}  // namespace ardesia::stand_in
