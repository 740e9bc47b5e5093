#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <mutex>

#include "platform/win32/own_window_win32.h"
#include "ports/clock.h"

namespace ardesia::win32 {

// Timers are SetTimer timers of a message-only window of the UI thread, one
// per run_after. run_after may be called from any thread: it posts the start
// to the window. A cancelled timer fires into an empty slot and stops; a
// task may cancel itself (a no-op) or schedule another. Waits longer than a
// system timer allows are re-armed until the deadline.
// Make and destroy it on the UI thread.
class Clock final : public ports::Clock {
 public:
  Clock();
  Clock(const Clock&) = delete;
  Clock& operator=(const Clock&) = delete;

  std::int64_t wall_ms() const override;
  std::int64_t monotonic_ms() const override;
  int local_hour() const override;
  ports::TimerId run_after(std::int64_t delay_ms, std::function<void()> task) override;
  void cancel(ports::TimerId id) override;

 private:
  struct Timer {
    std::int64_t deadline_ms = 0;  // on the monotonic clock
    std::function<void()> task;
  };

  std::optional<LRESULT> on_message(UINT message, WPARAM wparam);
  enum class Wait { Armed, Due, Gone };
  // Sets the system timer for what is left until the deadline, unless the
  // timer is due or gone (cancelled, fired, or refused by the system).
  Wait arm(ports::TimerId id);
  void fire(ports::TimerId id);

  std::mutex mutex_;
  ports::TimerId next_id_ = 1;
  std::map<ports::TimerId, Timer> timers_;
  OwnWindow window_;
};

}  // namespace ardesia::win32
