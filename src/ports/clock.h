#pragma once

#include <cstdint>
#include <functional>

namespace ardesia::ports {

using TimerId = std::uint64_t;

// All time the application reads or waits on goes through here, so tests can
// run an hour-long snooze in microseconds.
class Clock {
 public:
  virtual ~Clock() = default;
  // Wall clock, milliseconds since the Unix epoch.
  virtual std::int64_t wall_ms() const = 0;
  // Monotonic clock, milliseconds from an arbitrary origin; never jumps.
  virtual std::int64_t monotonic_ms() const = 0;
  // Local wall-clock hour, 0..23.
  virtual int local_hour() const = 0;
  // Runs `task` on the UI thread after `delay_ms`. Safe to call from any thread.
  virtual TimerId run_after(std::int64_t delay_ms, std::function<void()> task) = 0;
  virtual void cancel(TimerId id) = 0;
};

}  // namespace ardesia::ports
