#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <functional>

namespace ardesia::testing {

// Runs the Qt event loop until `done` holds or the bound runs out; returns `done()`.
inline bool wait_for(const std::function<bool()>& done, int bound_ms = 20'000) {
  const QDeadlineTimer deadline(bound_ms);
  while (!done() && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
  }
  return done();
}

}  // namespace ardesia::testing
