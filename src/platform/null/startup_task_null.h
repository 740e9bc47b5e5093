#pragma once

#include "ports/autostart.h"

namespace ardesia::platform {

// Desktops without package start-up tasks: the task is never found.
class NullStartupTask final : public ports::StartupTask {
 public:
  std::optional<ports::StartupTaskState> state() override { return std::nullopt; }
  bool disable() override { return false; }
  bool request_enable() override { return false; }
};

}  // namespace ardesia::platform
