#pragma once

#include "shell/taskbar.h"

namespace ardesia::platform {

// For desktops without a launcher badge, thumbnail toolbar or jump list:
// nothing is shown.
class NullTaskbar final : public shell::Taskbar {
 public:
  bool set_badge(const std::string&, const shell::Image&, std::uint32_t) override { return false; }
  bool clear_badge(const std::string&) override { return false; }
  bool set_jump_list(const std::vector<shell::JumpTask>&) override { return false; }
  bool attach_thumb_bar(std::int64_t, const shell::ThumbIcons&, shell::ThumbBarEvents) override {
    return false;
  }
  bool add_thumb_buttons(const std::vector<shell::ThumbButton>&) override { return false; }
  bool update_thumb_buttons(const std::vector<shell::ThumbButton>&) override { return false; }
};

}  // namespace ardesia::platform
