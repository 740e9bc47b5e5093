#include "platform/windows/bring_to_foreground_win.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stop_token>
#include <thread>

#include "win_test_support.h"

namespace ardesia::platform {
namespace {

using ardesia::testing::ExactWindowClass;
using ardesia::testing::make_popup;
using ardesia::testing::pump_messages_until;

std::int64_t number_of(HWND window) {
  return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(window));
}

UniqueWindow make_shown(const ExactWindowClass& window_class, RECT bounds) {
  auto window = make_popup(window_class.name(), bounds);
  ShowWindow(window.get(), SW_SHOW);
  SetForegroundWindow(window.get());
  return window;
}

// The foreground is the whole desktop's: these tests run one at a time (the
// desktop lock of tests/CMakeLists.txt).
class BringToForegroundTest : public ::testing::Test {
 protected:
  const ExactWindowClass window_class_{L"ArdesiaForegroundTest"};
};

TEST_F(BringToForegroundTest, TakesTheForegroundFromAnotherThreadsWindow) {
  // The foreground window belongs to another thread, which keeps pumping its
  // messages as a live program does.
  std::atomic<HWND> other_window{nullptr};
  std::jthread other([&](std::stop_token stop) {
    const auto window = make_shown(window_class_, {300, 200, 400, 300});
    other_window = window.get();
    pump_messages_until([&] { return stop.stop_requested(); }, std::chrono::seconds(30));
  });
  ASSERT_TRUE(pump_messages_until([&] { return other_window != nullptr; }));
  ASSERT_TRUE(pump_messages_until([&] { return GetForegroundWindow() == other_window; }));

  auto menu = make_popup(window_class_.name(), {10, 10, 110, 110});
  ShowWindow(menu.get(), SW_SHOWNOACTIVATE);
  ASSERT_EQ(GetForegroundWindow(), other_window);

  EXPECT_TRUE(bring_to_foreground(number_of(menu.get())));
  // Wine loses the desktop's foreground window when the inputs are detached
  // again (GetForegroundWindow answers null, Windows keeps the menu), so what
  // is checked after the call is this thread's own input state.
  EXPECT_EQ(GetActiveWindow(), menu.get());
  // The inputs were joined only for the moment: this thread's focus is its own again.
  EXPECT_EQ(GetFocus(), menu.get());
  GUITHREADINFO other_input{};
  other_input.cbSize = sizeof other_input;
  ASSERT_TRUE(GetGUIThreadInfo(GetWindowThreadProcessId(other_window, nullptr), &other_input));
  EXPECT_EQ(other_input.hwndFocus, nullptr);
}

TEST_F(BringToForegroundTest, TakesTheForegroundFromThisThreadsWindow) {
  const auto first = make_shown(window_class_, {300, 200, 400, 300});
  ASSERT_EQ(GetForegroundWindow(), first.get());
  auto menu = make_popup(window_class_.name(), {10, 10, 110, 110});
  ShowWindow(menu.get(), SW_SHOWNOACTIVATE);

  EXPECT_TRUE(bring_to_foreground(number_of(menu.get())));
  EXPECT_EQ(GetForegroundWindow(), menu.get());
}

TEST_F(BringToForegroundTest, NoWindowChangesNothing) {
  const auto first = make_shown(window_class_, {300, 200, 400, 300});
  auto gone = make_popup(window_class_.name(), {10, 10, 110, 110});
  const std::int64_t gone_number = number_of(gone.get());
  gone.reset();

  EXPECT_FALSE(bring_to_foreground(gone_number));
  EXPECT_FALSE(bring_to_foreground(0));
  EXPECT_EQ(GetForegroundWindow(), first.get());
}

}  // namespace
}  // namespace ardesia::platform
