#include "platform/windows/desktop_query_win.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "win_test_support.h"

namespace ardesia::platform {
namespace {

using ardesia::testing::ExactWindowClass;
using ardesia::testing::make_popup;

std::int64_t number_of(HWND window) {
  return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(window));
}

void send_mouse(DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  ASSERT_EQ(SendInput(1, &input, sizeof input), 1u);
}

// The cursor, the buttons and the top-level windows are the whole desktop's:
// these tests run one at a time (the desktop lock of tests/CMakeLists.txt).
TEST(WindowsDesktopQuery, CursorIsWhereItWasPut) {
  const WindowsDesktopQuery query;
  for (const POINT target : {POINT{123, 234}, POINT{7, 300}}) {
    ASSERT_TRUE(SetCursorPos(target.x, target.y));
    EXPECT_EQ(query.cursor_position(), (ports::Point{target.x, target.y}));
  }
}

TEST(WindowsDesktopQuery, EachHeldButtonIsReportedInItsPlace) {
  const WindowsDesktopQuery query;
  struct Case {
    DWORD down;
    DWORD up;
    std::array<bool, 3> held;
  };
  for (const Case& c : {Case{MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, {true, false, false}},
                        Case{MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, {false, true, false}},
                        Case{MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP, {false, false, true}}}) {
    send_mouse(c.down);
    EXPECT_EQ(query.mouse_buttons_down(), c.held);
    send_mouse(c.up);
    EXPECT_EQ(query.mouse_buttons_down(), (std::array<bool, 3>{false, false, false}));
  }
}

TEST(WindowsDesktopQuery, RectOfAWindowAndOfNoWindow) {
  const WindowsDesktopQuery query;
  const ExactWindowClass window_class(L"ArdesiaQueryTest");
  auto window = make_popup(window_class.name(), {40, 50, 240, 150});
  ASSERT_TRUE(window.valid());
  const std::int64_t handle = number_of(window.get());

  EXPECT_EQ(query.window_rect(handle), (ports::Rect{40, 50, 200, 100}));
  ASSERT_TRUE(MoveWindow(window.get(), 70, 20, 300, 90, FALSE));
  EXPECT_EQ(query.window_rect(handle), (ports::Rect{70, 20, 300, 90}));

  window.reset();
  EXPECT_EQ(query.window_rect(handle), std::nullopt);
  EXPECT_EQ(query.window_rect(0), std::nullopt);
}

// The desktop's own taskbar if the test desktop has one, else one of ours.
class TaskbarsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(FindWindowW(L"Shell_SecondaryTrayWnd", nullptr), nullptr);
    primary_ = FindWindowW(L"Shell_TrayWnd", nullptr);
    if (primary_ == nullptr) {
      own_primary_ = make_popup(primary_class_.name(), {0, 440, 640, 480});
      primary_ = own_primary_.get();
    }
    ASSERT_NE(primary_, nullptr);
  }

  const WindowsDesktopQuery query_;
  const ExactWindowClass primary_class_{L"Shell_TrayWnd"};
  const ExactWindowClass secondary_class_{L"Shell_SecondaryTrayWnd"};
  UniqueWindow own_primary_;
  HWND primary_ = nullptr;
};

TEST_F(TaskbarsTest, PrimaryFirstThenAtMostEightSecondaryOnes) {
  std::set<std::int64_t> secondaries;
  std::vector<UniqueWindow> windows;
  for (int i = 0; i < 10; ++i) {
    windows.push_back(make_popup(secondary_class_.name(), {i * 10, 0, i * 10 + 5, 5}));
    ASSERT_TRUE(windows.back().valid());
    secondaries.insert(number_of(windows.back().get()));
  }

  const auto taskbars = query_.taskbar_windows();
  ASSERT_EQ(taskbars.size(), 9u);
  EXPECT_EQ(taskbars.front(), number_of(primary_));
  const std::set<std::int64_t> listed(taskbars.begin() + 1, taskbars.end());
  EXPECT_EQ(listed.size(), 8u) << "each secondary taskbar once";
  EXPECT_TRUE(std::ranges::includes(secondaries, listed));
}

TEST_F(TaskbarsTest, WithoutSecondaryOnesOnlyThePrimary) {
  EXPECT_EQ(query_.taskbar_windows(), std::vector<std::int64_t>{number_of(primary_)});
}

}  // namespace
}  // namespace ardesia::platform
