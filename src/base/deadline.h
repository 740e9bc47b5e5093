#pragma once

#include <algorithm>
#include <chrono>

namespace ardesia {

using Deadline = std::chrono::steady_clock::time_point;

// The time from `now` to `deadline` in whole milliseconds, rounded up: a
// wait of that long never ends before the deadline, and what is left of the
// last millisecond is still 1, not "the deadline has passed". Zero once it has.
constexpr std::chrono::milliseconds milliseconds_left(Deadline deadline, Deadline now) {
  return std::max(std::chrono::ceil<std::chrono::milliseconds>(deadline - now),
                  std::chrono::milliseconds::zero());
}

}  // namespace ardesia
