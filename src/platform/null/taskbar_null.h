#pragma once

#include "ports/taskbar.h"

namespace ardesia::platform {

// For desktops without a launcher badge, thumbnail toolbar or jump list:
// nothing is shown.
class NullTaskbar final : public ports::Taskbar {
 public:
  bool set_badge(const std::string&, const ports::Image&, std::uint32_t) override { return false; }
  bool clear_badge(const std::string&) override { return false; }
  bool set_jump_list(const std::vector<ports::JumpTask>&) override { return false; }
  bool attach_thumb_bar(std::int64_t, const ports::ThumbIcons&, ports::ThumbBarEvents) override {
    return false;
  }
  bool add_thumb_buttons(const std::vector<ports::ThumbButton>&) override { return false; }
  bool update_thumb_buttons(const std::vector<ports::ThumbButton>&) override { return false; }
};

}  // namespace ardesia::platform
