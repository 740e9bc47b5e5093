#pragma once

#include "shell/notifications.h"

namespace ardesia::platform {

// For desktops whose notifications are not wired yet: nothing can be shown,
// so the notification path drops each one silently, and the desktop is never
// reported busy.
class NullNotifications final : public shell::Notifications {
 public:
  std::unique_ptr<shell::ShownToast> show_toast(const shell::Toast&,
                                                shell::ToastActivation) override {
    return nullptr;
  }
  bool show_plain(const std::string&, const std::string&) override { return false; }
  bool is_busy() override { return false; }
};

}  // namespace ardesia::platform
