#include "fakes/fake_clock.h"

#include <optional>

namespace ardesia::testing {

std::int64_t FakeClock::wall_ms() const {
  std::lock_guard lock(mutex_);
  return wall_ms_;
}

std::int64_t FakeClock::monotonic_ms() const {
  std::lock_guard lock(mutex_);
  return monotonic_ms_;
}

int FakeClock::local_hour() const {
  std::lock_guard lock(mutex_);
  constexpr std::int64_t kDay = 24 * 3600 * 1000;
  const std::int64_t in_day = ((wall_ms_ + local_offset_ms_) % kDay + kDay) % kDay;
  return static_cast<int>(in_day / (3600 * 1000));
}

ports::TimerId FakeClock::run_after(std::int64_t delay_ms, std::function<void()> task) {
  std::lock_guard lock(mutex_);
  const auto id = next_id_++;
  timers_.emplace(id, Timer{monotonic_ms_ + std::max<std::int64_t>(delay_ms, 0), std::move(task)});
  return id;
}

void FakeClock::cancel(ports::TimerId id) {
  std::lock_guard lock(mutex_);
  timers_.erase(id);
}

void FakeClock::advance(std::int64_t ms) {
  std::int64_t target;
  {
    std::lock_guard lock(mutex_);
    target = monotonic_ms_ + ms;
  }
  for (;;) {
    std::function<void()> task;
    {
      std::lock_guard lock(mutex_);
      std::optional<std::pair<ports::TimerId, std::int64_t>> next;
      for (const auto& [id, timer] : timers_) {
        if (timer.due <= target && (!next || timer.due < next->second)) next = {{id, timer.due}};
      }
      if (!next) break;
      wall_ms_ += next->second - monotonic_ms_;
      monotonic_ms_ = next->second;
      task = std::move(timers_.at(next->first).task);
      timers_.erase(next->first);
    }
    task();
  }
  std::lock_guard lock(mutex_);
  wall_ms_ += target - monotonic_ms_;
  monotonic_ms_ = target;
}

void FakeClock::set_wall_ms(std::int64_t ms) {
  std::lock_guard lock(mutex_);
  wall_ms_ = ms;
}

std::size_t FakeClock::pending_timers() const {
  std::lock_guard lock(mutex_);
  return timers_.size();
}

}  // namespace ardesia::testing
