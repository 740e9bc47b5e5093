#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <utility>

#include "ports/clock.h"

namespace ardesia::testing {

// Time stands still until the test advances it; due timers then run in order
// on the test's thread, as they would on the UI thread.
class FakeClock final : public ports::Clock {
 public:
  std::int64_t wall_ms() const override;
  std::int64_t monotonic_ms() const override;
  int local_hour() const override;
  ports::TimerId run_after(std::int64_t delay_ms, std::function<void()> task) override;
  void cancel(ports::TimerId id) override;

  // Moves both clocks forward, running every timer that falls due on the way.
  void advance(std::int64_t ms);
  void set_wall_ms(std::int64_t ms);
  // Local time is wall time shifted by this offset (ms), default 0 (UTC).
  void set_local_offset_ms(std::int64_t offset) { local_offset_ms_ = offset; }
  std::size_t pending_timers() const;

 private:
  struct Timer {
    std::int64_t due;
    std::function<void()> task;
  };
  mutable std::mutex mutex_;
  std::int64_t wall_ms_ = 1'765'000'000'000;  // Dec 2025
  std::int64_t monotonic_ms_ = 1'000'000;
  std::int64_t local_offset_ms_ = 0;
  ports::TimerId next_id_ = 1;
  std::map<ports::TimerId, Timer> timers_;
};

}  // namespace ardesia::testing
