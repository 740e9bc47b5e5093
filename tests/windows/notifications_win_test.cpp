#include "platform/windows/notifications_win.h"

#include <gtest/gtest.h>

#include <roapi.h>

#include <string>
#include <vector>

#include "platform/windows/winrt_abi_win.h"

namespace ardesia::platform {
namespace {

TEST(WindowsBusyState, OnlyBusyFullScreenAndPresentationCount) {
  struct Case {
    QUERY_USER_NOTIFICATION_STATE state;
    bool busy;
  };
  const std::vector<Case> cases = {
      {QUNS_NOT_PRESENT, false},          {QUNS_BUSY, true},
      {QUNS_RUNNING_D3D_FULL_SCREEN, true}, {QUNS_PRESENTATION_MODE, true},
      {QUNS_ACCEPTS_NOTIFICATIONS, false}, {QUNS_QUIET_TIME, false},
      {QUNS_APP, false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_busy_state(c.state), c.busy) << c.state;
}

TEST(WindowsNotifications, BusyFollowsTheSystemsAnswer) {
  QUERY_USER_NOTIFICATION_STATE state{};
  const HRESULT answer = SHQueryUserNotificationState(&state);
  WindowsNotifications notifications;
  EXPECT_EQ(notifications.is_busy(), SUCCEEDED(answer) && is_busy_state(state));
}

// Where the toast classes do not exist (Wine answers "class not registered"),
// neither the app's id nor the fallback id shows anything, nothing crashes and
// no activation ever arrives; the notification path then falls back further.
TEST(WindowsNotifications, WithoutToastClassesNothingIsShown) {
  Microsoft::WRL::ComPtr<winrt_abi::IToastNotificationManagerStatics> manager;
  const HRESULT found =
      runtime_statics(L"Windows.UI.Notifications.ToastNotificationManager", manager);
  if (SUCCEEDED(found)) GTEST_SKIP() << "this system has toasts: checked on a Windows machine";
  EXPECT_EQ(found, REGDB_E_CLASSNOTREG);

  WindowsNotifications notifications;
  ports::Toast toast;
  toast.xml =
      "<toast><visual><binding template=\"ToastGeneric\"><text>Titolo</text><text>Testo</text>"
      "</binding></visual><actions><action content=\"Apri\" arguments=\"apri\"/></actions>"
      "</toast>";
  int activations = 0;
  for (const char* app_id :
       {"it.ardesia.desktop",
        "{1AC14E77-02E7-4E5D-B744-2EB1AE5198B7}\\WindowsPowerShell\\v1.0\\powershell.exe"}) {
    toast.app_id = app_id;
    EXPECT_EQ(notifications.show_toast(toast, [&activations](const std::string&) { ++activations; }),
              nullptr)
        << app_id;
  }
  EXPECT_FALSE(notifications.show_plain("Titolo", "Testo"));
  EXPECT_EQ(activations, 0);
}

}  // namespace
}  // namespace ardesia::platform
