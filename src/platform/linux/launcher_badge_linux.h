#pragma once

#include <string>

#include "ports/taskbar.h"

namespace ardesia::platform {

// The unread count on the desktop's launcher (Plank, Dash to Dock, KDE task
// manager, ...) through the com.canonical.Unity.LauncherEntry "Update" signal.
// Launchers show counts per application, so every window label maps to the
// one entry; the picture is Windows' and is not used here.
// https://wiki.ubuntu.com/Unity/LauncherAPI
class LauncherBadge final : public ports::Taskbar {
 public:
  explicit LauncherBadge(std::string app_uri = "application://it.ardesia.desktop.desktop")
      : app_uri_(std::move(app_uri)) {}

  bool set_badge(const std::string& label, const ports::Image& image, std::uint32_t count) override;
  bool clear_badge(const std::string& label) override;
  // Launchers have no thumbnail toolbar; their own menus come from the
  // desktop entry, not from here.
  bool set_jump_list(const std::vector<ports::JumpTask>&) override { return false; }
  bool attach_thumb_bar(std::int64_t, const ports::ThumbIcons&, ports::ThumbBarEvents) override {
    return false;
  }
  bool add_thumb_buttons(const std::vector<ports::ThumbButton>&) override { return false; }
  bool update_thumb_buttons(const std::vector<ports::ThumbButton>&) override { return false; }

 private:
  bool update(std::uint32_t count, bool visible);

  std::string app_uri_;
};

}  // namespace ardesia::platform
