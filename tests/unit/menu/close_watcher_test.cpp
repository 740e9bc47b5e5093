#include <gtest/gtest.h>

#include "menu/close_watcher.h"
#include "unit/menu/menu_fixture.h"

namespace ardesia {
namespace {

constexpr std::array<bool, 3> kNone{false, false, false};
constexpr std::array<bool, 3> kLeft{true, false, false};
constexpr std::array<bool, 3> kRight{false, true, false};
constexpr std::array<bool, 3> kMiddle{false, false, true};
constexpr std::array<bool, 3> kLeftRight{true, true, false};

// What the desktop looks like at one poll of the watcher.
struct Poll {
  std::array<bool, 3> buttons = kNone;
  bool inside = false;
  int taskbar_shift = 0;  // px the taskbar moved since the menu opened
  bool cursor_unreadable = false;
};

std::vector<Poll> repeat(const Poll& poll, int times) { return std::vector<Poll>(times, poll); }

std::vector<Poll> operator+(std::vector<Poll> a, const std::vector<Poll>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct Outcome {
  int closed_at = -1;  // index of the poll that closed the menu
  std::string reason;
  bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
  return out << "closed at " << o.closed_at << " (" << o.reason << ")";
}

constexpr ports::Rect kTaskbar{0, 1040, 1920, 40};

// Opens the menu at the bottom right (1606,610 304x420), then plays the polls
// 50 ms apart.
Outcome play(const std::vector<Poll>& polls, std::array<bool, 3> held_at_open = kNone) {
  testing::MenuFixture f;
  f.create_menu();
  f.shell.desktop.taskbars = {{4242, kTaskbar}};
  f.shell.desktop.buttons = held_at_open;
  f.right_click();
  EXPECT_TRUE(f.menu_visible());
  for (std::size_t i = 0; i < polls.size(); ++i) {
    const Poll& poll = polls[i];
    f.shell.desktop.buttons = poll.buttons;
    f.shell.desktop.cursor = poll.cursor_unreadable ? std::nullopt
                             : poll.inside          ? std::optional<ports::Point>({1700, 800})
                                                    : std::optional<ports::Point>({500, 500});
    ports::Rect taskbar = kTaskbar;
    taskbar.y += poll.taskbar_shift;
    f.shell.desktop.taskbars = {{4242, taskbar}};
    f.shell.clock.advance(menu::kWatchPollMs);
    if (!f.menu_visible()) {
      const std::string last = f.log_messages().back();
      EXPECT_EQ(f.shell.clock.pending_timers(), 0u);
      return {static_cast<int>(i), last.substr(std::string("chiuso: ").size())};
    }
  }
  return {};
}

TEST(CloseWatcher, ScriptedPolls) {
  struct Case {
    const char* name;
    std::vector<Poll> polls;
    std::array<bool, 3> held_at_open;
    Outcome expected;
  };
  const Poll outside{};
  const Poll inside{kNone, true};
  const std::vector<Case> cases = {
      {"clicks inside never close",
       {{kLeft, true}, inside, {kRight, true}, {kMiddle, true}, {kLeftRight, true}},
       kNone,
       {}},
      {"left press outside", {outside, {kLeft}}, kNone, {1, "clic fuori"}},
      {"right press outside", {outside, outside, {kRight}}, kNone, {2, "clic fuori"}},
      {"middle press outside", {{kMiddle}}, kNone, {0, "clic fuori"}},
      {"held while opening, released outside, pressed again",
       {{kLeft}, {kLeft}, outside, {kLeft}},
       kLeft,
       {3, "clic fuori"}},
      {"press inside dragged outside, then a new press",
       {{kLeft, true}, {kLeft}, {kLeftRight}, outside, {kRight}},
       kNone,
       {4, "clic fuori"}},
      {"cursor unreadable counts as the screen origin",
       {{kLeft, false, 0, true}},
       kNone,
       {0, "clic fuori"}},
      {"taskbar slid 4 px", {outside, {kNone, false, 4}}, kNone, {1, "barra nascosta"}},
      {"taskbar slid back -4 px", {{kNone, false, -4}}, kNone, {0, "barra nascosta"}},
      {"taskbar 3 px is no move", repeat({kNone, false, 3}, 20), kNone, {}},
      {"taskbar moved while the cursor is inside",
       {{kNone, true, 30}, {kNone, true, 30}, {kNone, false, 30}},
       kNone,
       {2, "barra nascosta"}},
      {"away 6 s", repeat(outside, 121), kNone, {120, "mouse lontano"}},
      {"away 5.95 s", repeat(outside, 120), kNone, {}},
      {"away 5.9 s, back, away again",
       repeat(outside, 119) + std::vector<Poll>{inside} + repeat(outside, 121),
       kNone,
       {240, "mouse lontano"}},
  };
  for (const Case& c : cases) EXPECT_EQ(play(c.polls, c.held_at_open), c.expected) << c.name;
}

TEST(CloseWatcher, EndsWithItsOpening) {
  testing::MenuFixture f;
  f.create_menu();
  f.right_click();
  EXPECT_EQ(f.shell.clock.pending_timers(), 1u);
  f.menu_command("menu_chiudi");
  f.shell.clock.advance(menu::kWatchPollMs);
  EXPECT_EQ(f.shell.clock.pending_timers(), 0u);

  // Reopened: the earlier opening's watcher is gone, only the new one polls.
  f.shell.clock.advance(1000);
  f.right_click();
  menu::close_quick_menu(*f.app);
  f.shell.windows.show(labels::kMenu);
  menu::show_quick_menu(*f.app);
  f.shell.clock.advance(menu::kWatchPollMs);
  EXPECT_EQ(f.shell.clock.pending_timers(), 1u);
}

TEST(CloseWatcher, EndsWhenTheMenuIsHiddenOrGone) {
  for (const bool destroy : {false, true}) {
    testing::MenuFixture f;
    f.create_menu();
    f.right_click();
    if (destroy) {
      f.shell.windows.destroy(labels::kMenu);
    } else {
      f.shell.windows.hide(labels::kMenu);
    }
    f.shell.desktop.buttons = kLeft;
    f.shell.clock.advance(menu::kWatchPollMs);
    EXPECT_EQ(f.shell.clock.pending_timers(), 0u);
    EXPECT_EQ(f.log_lines().size(), 1u);  // the opening only
  }
}

}  // namespace
}  // namespace ardesia
