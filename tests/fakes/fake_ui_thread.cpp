#include "fakes/fake_ui_thread.h"

namespace ardesia::testing {

void FakeUiThread::post(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  posted_.notify_all();
}

int FakeUiThread::run_all() {
  int ran = 0;
  for (;;) {
    std::vector<std::function<void()>> batch;
    {
      std::lock_guard lock(mutex_);
      batch.swap(tasks_);
    }
    if (batch.empty()) return ran;
    for (auto& task : batch) {
      task();
      ++ran;
    }
  }
}

std::size_t FakeUiThread::pending() const {
  std::lock_guard lock(mutex_);
  return tasks_.size();
}

bool FakeUiThread::wait_for_pending(std::size_t count, std::chrono::milliseconds limit) const {
  std::unique_lock lock(mutex_);
  return posted_.wait_for(lock, limit, [&] { return tasks_.size() >= count; });
}

}  // namespace ardesia::testing
