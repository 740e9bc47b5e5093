#pragma once

#include "shell/autostart.h"

namespace ardesia::platform {

// Desktops without package start-up tasks: the task is never found.
class NullStartupTask final : public shell::StartupTask {
 public:
  std::optional<shell::StartupTaskState> state() override { return std::nullopt; }
  bool disable() override { return false; }
  bool request_enable() override { return false; }
};

}  // namespace ardesia::platform
