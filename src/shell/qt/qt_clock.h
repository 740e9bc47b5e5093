#pragma once

#include <QObject>
#include <QTimer>
#include <map>
#include <mutex>

#include "shell/clock.h"

namespace ardesia::qt {

// Timers are QTimers living on the UI thread; run_after may be called from any thread.
class QtClock final : public QObject, public shell::Clock {
 public:
  std::int64_t wall_ms() const override;
  std::int64_t monotonic_ms() const override;
  int local_hour() const override;
  shell::TimerId run_after(std::int64_t delay_ms, std::function<void()> task) override;
  void cancel(shell::TimerId id) override;

 private:
  void start_on_ui_thread(shell::TimerId id, std::int64_t delay_ms);

  std::mutex mutex_;
  shell::TimerId next_id_ = 1;
  std::map<shell::TimerId, std::function<void()>> tasks_;
};

}  // namespace ardesia::qt
