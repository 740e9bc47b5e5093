#pragma once

#include <cstdint>
#include <string>

#include "shell/image.h"

namespace ardesia::shell {

// The unread badge on a window's taskbar button. Windows draws `image` as the
// button's overlay icon; desktops whose launchers show counts show `count`.
class Taskbar {
 public:
  virtual ~Taskbar() = default;
  virtual bool set_badge(const std::string& label, const Image& image, std::uint32_t count) = 0;
  virtual bool clear_badge(const std::string& label) = 0;
};

}  // namespace ardesia::shell
