#pragma once

#include <QObject>
#include <QTimer>
#include <map>
#include <mutex>

#include "ports/clock.h"

namespace ardesia::qt {

// Timers are QTimers living on the UI thread; run_after may be called from any thread.
class QtClock final : public QObject, public ports::Clock {
 public:
  std::int64_t wall_ms() const override;
  std::int64_t monotonic_ms() const override;
  int local_hour() const override;
  ports::TimerId run_after(std::int64_t delay_ms, std::function<void()> task) override;
  void cancel(ports::TimerId id) override;

 private:
  void start_on_ui_thread(ports::TimerId id, std::int64_t delay_ms);

  std::mutex mutex_;
  ports::TimerId next_id_ = 1;
  std::map<ports::TimerId, std::function<void()>> tasks_;
};

}  // namespace ardesia::qt
