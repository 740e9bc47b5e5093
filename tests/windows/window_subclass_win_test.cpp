#include "platform/windows/window_subclass_win.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/windows/win_handles.h"
#include "windows/win_test_support.h"

namespace ardesia::platform {
namespace {

constexpr UINT kAsked = WM_APP + 1;     // the subclass answers it
constexpr UINT kPassedOn = WM_APP + 2;  // the subclass sees it and passes it on

// The window's own procedure counts what reaches it and answers 7.
std::vector<UINT>* g_window_saw = nullptr;

LRESULT CALLBACK counting_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == kAsked || message == kPassedOn) {
    if (g_window_saw != nullptr) g_window_saw->push_back(message);
    return 7;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

struct WindowSubclassTest : ::testing::Test {
  WindowSubclassTest() { g_window_saw = &window_saw; }
  ~WindowSubclassTest() override {
    window.reset();
    g_window_saw = nullptr;
  }

  // A subclass that answers kAsked with `answer` and notes what it saw.
  std::unique_ptr<WindowSubclass> subclass(LRESULT answer, std::vector<UINT>& saw) {
    return std::make_unique<WindowSubclass>(
        window.get(), [answer, &saw](UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
          if (message != kAsked && message != kPassedOn) return std::nullopt;
          saw.push_back(message);
          if (message == kAsked) return answer;
          return std::nullopt;
        });
  }
  LRESULT send(UINT message) { return SendMessageW(window.get(), message, 0, 0); }

  std::vector<UINT> window_saw;
  WindowClass window_class{L"ArdesiaSubclassTest", counting_procedure};
  UniqueWindow window = testing::make_popup(window_class.name(), RECT{0, 0, 100, 100});
};

TEST_F(WindowSubclassTest, AnswersWhatItTakesAndPassesOnTheRest) {
  std::vector<UINT> saw;
  const auto held = subclass(42, saw);
  ASSERT_EQ(held->window(), window.get());

  EXPECT_EQ(send(kAsked), 42);
  EXPECT_EQ(send(kPassedOn), 7);
  EXPECT_EQ(saw, (std::vector<UINT>{kAsked, kPassedOn}));
  EXPECT_EQ(window_saw, std::vector<UINT>{kPassedOn});
}

// Once its owner is gone the window's procedure no longer reaches it, and a
// second subclass on the same window is neither replaced nor removed by it.
TEST_F(WindowSubclassTest, GoneOwnerLeavesTheWindowAndOtherSubclassesAlone) {
  std::vector<UINT> first_saw;
  std::vector<UINT> second_saw;
  auto first = subclass(1, first_saw);
  auto second = subclass(2, second_saw);
  EXPECT_EQ(send(kAsked), 2);  // the last one set sees messages first

  second.reset();
  EXPECT_EQ(send(kAsked), 1);
  first.reset();
  EXPECT_EQ(send(kAsked), 7);
  EXPECT_EQ(send(kPassedOn), 7);

  EXPECT_EQ(first_saw, std::vector<UINT>{kAsked});
  EXPECT_EQ(second_saw, std::vector<UINT>{kAsked});
  EXPECT_EQ(window_saw, (std::vector<UINT>{kAsked, kPassedOn}));
}

// A window destroyed first takes the subclass off itself; its owner then
// holds no handle (soon another window's) and goes later without touching it.
TEST_F(WindowSubclassTest, WindowDestroyedFirstIsForgotten) {
  std::vector<UINT> saw;
  auto held = subclass(3, saw);
  ASSERT_NE(held->window(), nullptr);
  window.reset();
  EXPECT_EQ(held->window(), nullptr);
  held.reset();
}

TEST_F(WindowSubclassTest, NoWindowNoSubclass) {
  const WindowSubclass on_nothing(nullptr, [](UINT, WPARAM, LPARAM) { return std::nullopt; });
  EXPECT_EQ(on_nothing.window(), nullptr);
  HWND stale = window.get();
  window.reset();
  const WindowSubclass on_gone(stale, [](UINT, WPARAM, LPARAM) { return std::nullopt; });
  EXPECT_EQ(on_gone.window(), nullptr);
}

}  // namespace
}  // namespace ardesia::platform
