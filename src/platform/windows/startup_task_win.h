#pragma once

#include <string>

#include "platform/windows/winrt_support_win.h"
#include "ports/autostart.h"

namespace ardesia::platform {

// The package's start-up task through Windows.ApplicationModel.StartupTask.
// Outside a package (the direct-download edition, or Wine) it is never found.
// Every call blocks until Windows answers, within a bound.
class WindowsStartupTask final : public ports::StartupTask {
 public:
  explicit WindowsStartupTask(std::wstring task_id) : task_id_(std::move(task_id)) {}
  std::optional<ports::StartupTaskState> state() override;
  bool disable() override;
  bool request_enable() override;

 private:
  MultithreadedApartment apartment_;
  std::wstring task_id_;
};

}  // namespace ardesia::platform
