#include <gtest/gtest.h>

#include <algorithm>

#include "lib/command_handlers.h"
#include "lib/main_window.h"
#include "media/lettore.h"
#include "media_fixture.h"

namespace ardesia::testing {
namespace {

TEST(LettoreWindow, BuiltWithTheMiniPlayerAttributes) {
  const ports::WindowSpec spec = media::lettore_window_spec();
  EXPECT_EQ(spec.label, "lettore");
  EXPECT_EQ(spec.url, "lettore.html");
  EXPECT_TRUE(spec.local);
  EXPECT_EQ(spec.title, "Ardesia · lettore");
  EXPECT_EQ(spec.inner_size, (ports::Size{400, 150}));
  EXPECT_FALSE(spec.resizable);
  EXPECT_FALSE(spec.decorations);
  EXPECT_TRUE(spec.always_on_top);
  EXPECT_TRUE(spec.skip_taskbar);
  EXPECT_FALSE(spec.visible);
  EXPECT_FALSE(spec.restore_visibility);
  EXPECT_EQ(spec.background, (ports::Rgba{22, 13, 8, 255}));
}

struct CornerCase {
  const char* name;
  ports::Rect work_area;
  ports::Rect outer;
  ports::Point expected;
};

const CornerCase kCorners[] = {
    {"taskbar_at_bottom", {0, 0, 1920, 1040}, {0, 0, 416, 189}, {1488, 835}},
    {"taskbar_at_top", {0, 40, 1920, 1040}, {10, 10, 416, 189}, {1488, 875}},
    {"second_monitor_right", {1920, 0, 2560, 1400}, {0, 0, 800, 300}, {3664, 1084}},
    {"monitor_left_of_primary", {-1280, -200, 1280, 984}, {0, 0, 400, 150}, {-416, 618}},
    {"scaled_monitor_physical_sizes", {0, 0, 3840, 2088}, {0, 0, 800, 300}, {3024, 1772}},
};

TEST(LettoreWindow, PlacedSixteenPixelsInsideTheWorkAreaCorner) {
  for (const auto& row : kCorners) {
    EXPECT_EQ(media::lettore_corner(row.work_area, row.outer), row.expected) << row.name;
  }
}

class LettoreTest : public MediaTest {
 protected:
  FakeWindows::Window* lettore() { return shell.windows.window(labels::kLettore); }
  Json open() { return call(&commands::apri_lettore, "apri_lettore", Json::object()); }
  Json close() { return call(&commands::lettore_chiudi, "lettore_chiudi", Json::object()); }
  // 1920×1040 work area, fake windows are 800×600 outside.
  static constexpr ports::Point kCorner{1920 - 800 - 16, 1040 - 600 - 16};
};

TEST_F(LettoreTest, OpenReturnsAtOnceThenBuildsPlacesAndShows) {
  EXPECT_EQ(open(), nullptr);
  EXPECT_EQ(lettore(), nullptr);

  shell.ui.run_all();
  ASSERT_NE(lettore(), nullptr);
  EXPECT_EQ(lettore()->spec.title, "Ardesia · lettore");
  EXPECT_EQ((ports::Point{lettore()->outer.x, lettore()->outer.y}), kCorner);
  EXPECT_TRUE(lettore()->visible);
  EXPECT_EQ(shell.windows.log(),
            (std::vector<std::string>{"create:lettore", "move:lettore", "show:lettore"}));
  // Its own navigation handler: the site never loads in the mini player.
  ASSERT_TRUE(lettore()->spec.allow_navigation);
  EXPECT_TRUE(lettore()->spec.allow_navigation("ardesia-app://avvio/lettore.html"));
  EXPECT_FALSE(lettore()->spec.allow_navigation("https://www.ardesia.example/"));
}

TEST_F(LettoreTest, OpenOnAnExistingWindowShowsAndFocusesItWhereItIs) {
  open();
  shell.ui.run_all();
  lettore()->outer.x = 5;
  lettore()->outer.y = 7;
  shell.windows.hide(labels::kLettore);
  shell.windows.clear_log();

  open();
  EXPECT_EQ(shell.ui.run_all(), 0);
  EXPECT_EQ(shell.windows.log(), (std::vector<std::string>{"show:lettore", "focus:lettore"}));
  EXPECT_TRUE(lettore()->visible);
  EXPECT_TRUE(lettore()->focused);
  EXPECT_EQ(lettore()->outer.x, 5);
}

TEST_F(LettoreTest, TwoQuickOpensMakeOneWindow) {
  open();
  open();
  shell.ui.run_all();
  const auto log = shell.windows.log();
  EXPECT_EQ(std::count(log.begin(), log.end(), "create:lettore"), 2);
  EXPECT_EQ(std::count(log.begin(), log.end(), "move:lettore"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "show:lettore"), 1);
}

TEST_F(LettoreTest, ABuildThatLosesTheRaceTouchesNothing) {
  open();
  ports::WindowSpec other;
  other.label = labels::kLettore;
  other.visible = false;
  shell.windows.create(other);
  shell.windows.clear_log();

  shell.ui.run_all();
  EXPECT_EQ(shell.windows.log(), std::vector<std::string>{"create:lettore"});
  EXPECT_FALSE(lettore()->visible);
}

TEST_F(LettoreTest, WithoutMonitorOrSizeItIsShownWhereBuilt) {
  shell.screens.monitors_list.clear();
  open();
  shell.ui.run_all();
  EXPECT_EQ(shell.windows.log(), (std::vector<std::string>{"create:lettore", "show:lettore"}));

  close();
  shell.screens.monitors_list = {{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 1.0}};
  shell.windows.fail_queries = true;
  shell.windows.clear_log();
  open();
  shell.ui.run_all();
  EXPECT_EQ(shell.windows.log(), (std::vector<std::string>{"create:lettore", "show:lettore"}));
}

TEST_F(LettoreTest, ClosedAndReopenedItIsBackInTheCorner) {
  open();
  shell.ui.run_all();
  lettore()->outer.x = 5;
  lettore()->outer.y = 7;

  EXPECT_EQ(close(), nullptr);
  EXPECT_EQ(lettore(), nullptr);
  open();
  shell.ui.run_all();
  ASSERT_NE(lettore(), nullptr);
  EXPECT_EQ((ports::Point{lettore()->outer.x, lettore()->outer.y}), kCorner);
}

TEST_F(LettoreTest, CloseWithoutWindowIsHarmless) {
  EXPECT_EQ(close(), nullptr);
  EXPECT_TRUE(shell.windows.log().empty());
}

}  // namespace
}  // namespace ardesia::testing
