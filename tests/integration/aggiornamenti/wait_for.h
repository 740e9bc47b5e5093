#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <functional>

namespace ardesia::testing {

// Runs the Qt event loop until `done` holds or the bound runs out; returns the
// last answer of `done` (not asked again, so a condition with effects runs once
// per turn of the loop).
inline bool wait_for(const std::function<bool()>& done, int bound_ms = 20'000) {
  const QDeadlineTimer deadline(bound_ms);
  bool held = done();
  while (!held && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    held = done();
  }
  return held;
}

}  // namespace ardesia::testing
