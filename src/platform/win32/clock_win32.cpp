#include "platform/win32/clock_win32.h"

#include <algorithm>
#include <utility>

namespace ardesia::win32 {
namespace {

constexpr UINT kStartTimer = WM_APP + 1;

// Far beyond any wait of the program, and far from overflowing the deadline.
constexpr std::int64_t kLongestDelayMs = 100LL * 365 * 24 * 3600 * 1000;

// FILETIME counts 100 ns steps from 1601-01-01; the Unix epoch is this many later.
constexpr std::int64_t kUnixEpochIn100ns = 116'444'736'000'000'000;

}  // namespace

Clock::Clock()
    : window_(L"ArdesiaClock", OwnWindow::Kind::MessageOnly,
              [this](UINT message, WPARAM wparam, LPARAM) { return on_message(message, wparam); }) {
}

std::int64_t Clock::wall_ms() const {
  FILETIME now{};
  GetSystemTimePreciseAsFileTime(&now);
  const auto ticks = static_cast<std::int64_t>(
      (static_cast<std::uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime);
  return (ticks - kUnixEpochIn100ns) / 10'000;
}

std::int64_t Clock::monotonic_ms() const { return static_cast<std::int64_t>(GetTickCount64()); }

int Clock::local_hour() const {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return now.wHour;
}

ports::TimerId Clock::run_after(std::int64_t delay_ms, std::function<void()> task) {
  ports::TimerId id;
  std::function<void()> dropped;  // released after the lock
  {
    std::lock_guard lock(mutex_);
    id = next_id_++;
    timers_.emplace(id,
                    Timer{monotonic_ms() + std::clamp<std::int64_t>(delay_ms, 0, kLongestDelayMs),
                          std::move(task)});
    // SetTimer works only for the window's own thread: the start is posted
    // there, under the lock so the window cannot go in between.
    if (!window_.valid() || !PostMessageW(window_.get(), kStartTimer, static_cast<WPARAM>(id), 0)) {
      dropped = std::move(timers_.at(id).task);  // it could never fire
      timers_.erase(id);
    }
  }
  return id;
}

void Clock::cancel(ports::TimerId id) {
  std::function<void()> task;
  {
    std::lock_guard lock(mutex_);
    const auto it = timers_.find(id);
    if (it == timers_.end()) return;
    task = std::move(it->second.task);
    timers_.erase(it);
  }
  // The task's captures are released outside the lock.
}

std::optional<LRESULT> Clock::on_message(UINT message, WPARAM wparam) {
  const auto id = static_cast<ports::TimerId>(wparam);
  switch (message) {
    case WM_TIMER:
      KillTimer(window_.get(), wparam);  // one shot; armed again when early
      [[fallthrough]];
    case kStartTimer:
      if (arm(id) == Wait::Due) fire(id);
      return 0;
    default:
      return std::nullopt;
  }
}

Clock::Wait Clock::arm(ports::TimerId id) {
  std::function<void()> dropped;  // released after the lock
  std::lock_guard lock(mutex_);
  const auto it = timers_.find(id);
  if (it == timers_.end()) return Wait::Gone;
  const std::int64_t left = it->second.deadline_ms - monotonic_ms();
  if (left <= 0) return Wait::Due;
  // SetTimer waits at most USER_TIMER_MAXIMUM (about 24.8 days); a longer
  // wait fires early and is armed again. The id is the timer's own number.
  const auto elapse = static_cast<UINT>(std::min<std::int64_t>(left, USER_TIMER_MAXIMUM));
  if (SetTimer(window_.get(), static_cast<UINT_PTR>(id), elapse, nullptr) != 0) return Wait::Armed;
  // The system has no timer for it: it could never fire.
  dropped = std::move(it->second.task);
  timers_.erase(it);
  return Wait::Gone;
}

void Clock::fire(ports::TimerId id) {
  std::function<void()> task;
  {
    std::lock_guard lock(mutex_);
    const auto it = timers_.find(id);
    if (it == timers_.end()) return;  // cancelled
    task = std::move(it->second.task);
    timers_.erase(it);
  }
  if (task) task();
}

}  // namespace ardesia::win32
