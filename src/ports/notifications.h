#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ardesia::ports {

// The sound a toast asks for. Windows maps these to its notification sound
// events; other desktops map them to their own sound names.
enum class ToastSound { Silent, Default, IM, Reminder, SMS };

struct ToastAction {
  std::string content;    // button label
  std::string arguments;  // handed back to the activation handler
};

// A desktop notification with buttons. The application fills every field; a
// backend shows whichever form its desktop understands.
struct Toast {
  // Windows application user model id the toast is shown under.
  std::string app_id;
  // The complete Windows toast document.
  std::string xml;
  std::string title;
  std::string body;
  ToastSound sound = ToastSound::Default;
  std::vector<ToastAction> actions;
};

// Called with the arguments of the clicked button, or with empty arguments
// for a click on the toast's body. May run on any thread.
using ToastActivation = std::function<void(const std::string& arguments)>;

// A toast on screen. Releasing it drops its activation handler: later clicks
// on that toast do nothing.
class ShownToast {
 public:
  virtual ~ShownToast() = default;
};

class Notifications {
 public:
  virtual ~Notifications() = default;
  // Shows the toast; null when it could not be shown. Safe from any thread.
  virtual std::unique_ptr<ShownToast> show_toast(const Toast& toast,
                                                 ToastActivation on_activated) = 0;
  // A notification with title and body only; false when it could not be shown.
  virtual bool show_plain(const std::string& title, const std::string& body) = 0;
  // True while the desktop says the user must not be disturbed; false when
  // it cannot tell.
  virtual bool is_busy() = 0;
};

}  // namespace ardesia::ports
