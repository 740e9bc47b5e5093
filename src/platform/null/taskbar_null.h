#pragma once

#include "shell/taskbar.h"

namespace ardesia::platform {

// For desktops without a launcher badge: nothing is shown.
class NullTaskbar final : public shell::Taskbar {
 public:
  bool set_badge(const std::string&, const shell::Image&, std::uint32_t) override { return false; }
  bool clear_badge(const std::string&) override { return false; }
};

}  // namespace ardesia::platform
