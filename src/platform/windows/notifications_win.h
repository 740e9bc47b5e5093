#pragma once

#include <windows.h>

#include <shellapi.h>

#include "platform/windows/winrt_abi_win.h"
#include "platform/windows/winrt_support_win.h"
#include "ports/notifications.h"

namespace ardesia::platform {

// Toasts through the Windows Runtime's ToastNotificationManager, under the
// toast's own application id, with the document the application built. A
// toast's activation reaches its handler until the toast is released.
class WindowsNotifications final : public ports::Notifications {
 public:
  std::unique_ptr<ports::ShownToast> show_toast(const ports::Toast& toast,
                                                ports::ToastActivation on_activated) override;
  // Windows has no plainer notification than a toast: nothing is shown.
  bool show_plain(const std::string& title, const std::string& body) override;
  bool is_busy() override;

 private:
  MultithreadedApartment apartment_;
};

// The toast's Activated delegate: hands the clicked button's arguments (empty
// for a click on the toast's body) to `on_activated`, on whatever thread
// Windows calls it, and answers success.
Microsoft::WRL::ComPtr<winrt_abi::IEventHandler> make_activated_handler(
    ports::ToastActivation on_activated);

// Whether a user-notification state means "do not disturb": busy, a
// full-screen Direct3D program or presentation mode. Quiet time does not.
bool is_busy_state(QUERY_USER_NOTIFICATION_STATE state);

}  // namespace ardesia::platform
