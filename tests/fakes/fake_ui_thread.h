#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

#include "ports/ui_thread.h"

namespace ardesia::testing {

// Posted tasks wait until the test runs them, so "posted, not run inline" is visible.
class FakeUiThread final : public ports::UiThread {
 public:
  void post(std::function<void()> task) override;
  // Runs queued tasks (and tasks they post) until none is left; returns how many ran.
  int run_all();
  std::size_t pending() const;
  // For tasks posted from other threads: waits until `count` are queued, or
  // `limit` has passed; whether they are.
  bool wait_for_pending(std::size_t count, std::chrono::milliseconds limit) const;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable posted_;
  std::vector<std::function<void()>> tasks_;
};

}  // namespace ardesia::testing
