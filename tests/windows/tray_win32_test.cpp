#include "platform/win32/tray_win32.h"

#include <gtest/gtest.h>

#include <shellapi.h>

#include <vector>

#include "win_test_support.h"

namespace ardesia::win32 {
namespace {

using ports::ButtonState;
using ports::MouseButton;
using ports::TrayEvent;
using ports::TrayEventKind;

bool operator_equal(const TrayEvent& a, const TrayEvent& b) {
  return a.kind == b.kind && a.button == b.button && a.state == b.state && a.x == b.x && a.y == b.y;
}

ports::Image plain_image(std::uint8_t red) {
  ports::Image image{16, 16, {}};
  for (int pixel = 0; pixel < 16 * 16; ++pixel) {
    image.rgba.insert(image.rgba.end(), {red, 40, 200, 255});
  }
  return image;
}

platform::UniqueIcon some_icon() { return platform::icon_from_image(plain_image(10)); }

// What the shell sends for an event on the icon `shell_id`, the cursor at (x, y).
void send_event(HWND window, UINT shell_id, UINT event, int x, int y) {
  SendMessageW(window, kTrayCallbackMessage, MAKEWPARAM(x, y), MAKELPARAM(event, shell_id));
}

bool icon_is_in_the_tray(HWND window, UINT shell_id) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = window;
  data.uID = shell_id;
  data.uFlags = NIF_TIP;
  return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

TEST(Win32TrayEventTest, EachShellMessageBecomesTheEventTheApplicationReads) {
  struct Case {
    UINT message;
    std::optional<TrayEvent> event;
  };
  const auto click = [](TrayEventKind kind, MouseButton button, ButtonState state) {
    return TrayEvent{kind, button, state, -1200, 850};
  };
  const std::vector<Case> cases{
      {WM_LBUTTONDOWN, click(TrayEventKind::Click, MouseButton::Left, ButtonState::Down)},
      {WM_LBUTTONUP, std::nullopt},  // the selection that follows stands for it
      {NIN_SELECT, click(TrayEventKind::Click, MouseButton::Left, ButtonState::Up)},
      {NIN_KEYSELECT, click(TrayEventKind::Click, MouseButton::Left, ButtonState::Up)},
      {WM_RBUTTONDOWN, click(TrayEventKind::Click, MouseButton::Right, ButtonState::Down)},
      {WM_RBUTTONUP, std::nullopt},  // WM_CONTEXTMENU follows, also from the keyboard
      {WM_CONTEXTMENU, click(TrayEventKind::Click, MouseButton::Right, ButtonState::Up)},
      {WM_MBUTTONDOWN, click(TrayEventKind::Click, MouseButton::Middle, ButtonState::Down)},
      {WM_MBUTTONUP, click(TrayEventKind::Click, MouseButton::Middle, ButtonState::Up)},
      {WM_LBUTTONDBLCLK, click(TrayEventKind::DoubleClick, MouseButton::Left, ButtonState::Up)},
      {WM_MOUSEMOVE, click(TrayEventKind::Move, MouseButton::Left, ButtonState::Up)},
      {NIN_POPUPOPEN, click(TrayEventKind::Enter, MouseButton::Left, ButtonState::Up)},
      {NIN_POPUPCLOSE, click(TrayEventKind::Leave, MouseButton::Left, ButtonState::Up)},
      {NIN_BALLOONUSERCLICK, std::nullopt},
  };
  for (const auto& item : cases) {
    // A monitor left of the main one: negative screen coordinates.
    const auto event = tray_event_for(MAKELPARAM(item.message, 3), MAKEWPARAM(-1200, 850));
    ASSERT_EQ(event.has_value(), item.event.has_value()) << item.message;
    if (event) {
      EXPECT_TRUE(operator_equal(*event, *item.event)) << item.message;
    }
  }
}

TEST(Win32TrayIconTest, TheProgramsIconComesFromItsExecutable) {
  EXPECT_EQ(load_program_icon().get(), nullptr);  // the test program has none
  const auto launcher = ardesia::testing::beside_test_program(ARDESIA_PROGRAM_FROM_TESTS);
  const HMODULE module = LoadLibraryExW(launcher.c_str(), nullptr,
                                        LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(module, nullptr) << launcher;
  EXPECT_NE(load_program_icon(module).get(), nullptr);
  FreeLibrary(module);
}

TEST(Win32TrayIconTest, WithoutTheProgramsIconNoIconIsMade) {
  Tray tray{platform::UniqueIcon()};
  EXPECT_FALSE(tray.create("ardesia", "Ardesia", {}));
}

// The notification area exists under Xvfb, where the windows ring runs.
class Win32TrayTest : public ::testing::Test {
 protected:
  Tray tray_{some_icon()};
  std::vector<std::pair<std::string, TrayEvent>> heard_;

  ports::TrayHandler note(std::string id) {
    return [this, id](const TrayEvent& event) { heard_.emplace_back(id, event); };
  }
};

TEST_F(Win32TrayTest, IconsAreFoundByTheirIdAndAnIdIsTakenOnce) {
  ASSERT_TRUE(tray_.create("ardesia", "Ardesia", note("ardesia")));
  EXPECT_FALSE(tray_.create("ardesia", "again", note("again")));
  EXPECT_TRUE(tray_.set_tooltip("ardesia", "Ardesia \u2014 3 notifiche"));
  EXPECT_TRUE(tray_.set_tooltip("ardesia", std::string(300, 'x') + "\U0001F514"));
  EXPECT_FALSE(tray_.set_tooltip("nessuna", "x"));
  EXPECT_FALSE(tray_.set_image("nessuna", std::nullopt));
}

TEST_F(Win32TrayTest, TheImageChangesAndComesBackToTheProgramsIcon) {
  ASSERT_TRUE(tray_.create("ardesia", "Ardesia", note("ardesia")));
  EXPECT_TRUE(tray_.set_image("ardesia", plain_image(200)));
  ports::Image broken = plain_image(1);
  broken.rgba.pop_back();
  EXPECT_FALSE(tray_.set_image("ardesia", broken));
  EXPECT_FALSE(tray_.set_image("ardesia", ports::Image{}));
  EXPECT_TRUE(tray_.set_image("ardesia", std::nullopt));
}

TEST_F(Win32TrayTest, EventsReachTheHandlerOfTheirIconWithTheCursorsPosition) {
  ASSERT_TRUE(tray_.create("ardesia", "Ardesia", note("ardesia")));
  ASSERT_TRUE(tray_.create("secondo", "Secondo", note("secondo")));
  const UINT second = tray_.shell_id("secondo").value();
  send_event(tray_.window(), second, WM_RBUTTONDOWN, 1500, 1060);
  send_event(tray_.window(), second, WM_RBUTTONUP, 1500, 1060);
  send_event(tray_.window(), second, WM_CONTEXTMENU, 1500, 1060);
  send_event(tray_.window(), tray_.shell_id("ardesia").value(), NIN_SELECT, 20, 30);
  send_event(tray_.window(), 999, NIN_SELECT, 1, 1);  // no icon of ours
  ASSERT_EQ(heard_.size(), 3u);
  EXPECT_EQ(heard_[0].first, "secondo");
  EXPECT_TRUE(operator_equal(
      heard_[0].second, {TrayEventKind::Click, MouseButton::Right, ButtonState::Down, 1500, 1060}));
  EXPECT_EQ(heard_[1].first, "secondo");
  EXPECT_TRUE(operator_equal(
      heard_[1].second, {TrayEventKind::Click, MouseButton::Right, ButtonState::Up, 1500, 1060}));
  EXPECT_EQ(heard_[2].first, "ardesia");
  EXPECT_TRUE(operator_equal(heard_[2].second,
                             {TrayEventKind::Click, MouseButton::Left, ButtonState::Up, 20, 30}));
}

TEST_F(Win32TrayTest, EveryIconIsAddedAgainWhenTheTaskbarIsCreatedAnew) {
  // The broadcast reaches other test programs' trays too: the test holds the
  // desktop lock of tests/CMakeLists.txt.
  ASSERT_TRUE(tray_.create("ardesia", "Ardesia", note("ardesia")));
  ASSERT_TRUE(tray_.create("secondo", "Secondo", note("secondo")));
  ASSERT_TRUE(tray_.set_image("secondo", plain_image(90)));
  // Explorer restarting forgets every icon.
  for (const char* id : {"ardesia", "secondo"}) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = tray_.window();
    data.uID = tray_.shell_id(id).value();
    ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &data));
    ASSERT_FALSE(icon_is_in_the_tray(tray_.window(), data.uID)) << id;
  }
  // The new taskbar tells every top-level window.
  SendMessageTimeoutW(HWND_BROADCAST, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0,
                      SMTO_ABORTIFHUNG, 5000, nullptr);
  for (const char* id : {"ardesia", "secondo"}) {
    EXPECT_TRUE(icon_is_in_the_tray(tray_.window(), tray_.shell_id(id).value())) << id;
  }
}

TEST_F(Win32TrayTest, DestroyingTheTrayRemovesItsIcons) {
  auto tray = std::make_unique<Tray>(some_icon());
  ASSERT_TRUE(tray->create("ardesia", "Ardesia", {}));
  const HWND window = tray->window();
  const UINT shell_id = tray->shell_id("ardesia").value();
  ASSERT_TRUE(icon_is_in_the_tray(window, shell_id));
  tray.reset();
  EXPECT_FALSE(icon_is_in_the_tray(window, shell_id));
}

}  // namespace
}  // namespace ardesia::win32
