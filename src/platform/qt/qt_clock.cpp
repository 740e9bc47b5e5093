#include "platform/qt/qt_clock.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTime>
#include <chrono>

namespace ardesia::qt {

std::int64_t QtClock::wall_ms() const { return QDateTime::currentMSecsSinceEpoch(); }

std::int64_t QtClock::monotonic_ms() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

int QtClock::local_hour() const { return QTime::currentTime().hour(); }

ports::TimerId QtClock::run_after(std::int64_t delay_ms, std::function<void()> task) {
  ports::TimerId id;
  {
    std::lock_guard lock(mutex_);
    id = next_id_++;
    tasks_.emplace(id, std::move(task));
  }
  QMetaObject::invokeMethod(this, [this, id, delay_ms] { start_on_ui_thread(id, delay_ms); },
                            Qt::QueuedConnection);
  return id;
}

void QtClock::start_on_ui_thread(ports::TimerId id, std::int64_t delay_ms) {
  {
    std::lock_guard lock(mutex_);
    if (!tasks_.contains(id)) return;  // cancelled before it started
  }
  // QTimer takes an int; longer waits are chained in whole days.
  constexpr std::int64_t kMaxInterval = 24LL * 3600 * 1000;
  if (delay_ms > kMaxInterval) {
    QTimer::singleShot(static_cast<int>(kMaxInterval), this,
                       [this, id, delay_ms] { start_on_ui_thread(id, delay_ms - kMaxInterval); });
    return;
  }
  auto* timer = new QTimer(this);
  timer->setSingleShot(true);
  timer->setTimerType(Qt::PreciseTimer);
  connect(timer, &QTimer::timeout, this, [this, id, timer] {
    std::function<void()> task;
    {
      std::lock_guard lock(mutex_);
      auto it = tasks_.find(id);
      if (it != tasks_.end()) {
        task = std::move(it->second);
        tasks_.erase(it);
      }
    }
    timer->deleteLater();
    if (task) task();
  });
  timer->start(static_cast<int>(std::max<std::int64_t>(delay_ms, 0)));
}

void QtClock::cancel(ports::TimerId id) {
  std::lock_guard lock(mutex_);
  tasks_.erase(id);
  // A started QTimer fires into an empty slot and cleans itself up.
}

}  // namespace ardesia::qt
