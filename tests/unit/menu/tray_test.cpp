#include <gtest/gtest.h>

#include "unit/menu/menu_fixture.h"

namespace ardesia {
namespace {

using ports::MouseButton;
using testing::MenuFixture;

TEST(TrayTooltip, FollowsTheUnreadCount) {
  const std::vector<std::pair<std::uint32_t, std::string>> cases = {
      {0, "Ardesia"},
      {1, "Ardesia \u2014 1 notifiche"},
      {7, "Ardesia \u2014 7 notifiche"},
      {99, "Ardesia \u2014 99 notifiche"},
  };
  for (const auto& [unread, text] : cases) EXPECT_EQ(menu::tray_tooltip(unread), text);
  // The dash is U+2014 with a space on each side.
  EXPECT_EQ(menu::tray_tooltip(7), "Ardesia \xE2\x80\x94 7 notifiche");
}

TEST(TrayIcon, CreatedOnceWithTheAppIcon) {
  MenuFixture f;
  const auto* icon = f.shell.tray.icon(menu::kTrayId);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->tooltip, "Ardesia");
  EXPECT_FALSE(icon->image.has_value());
}

TEST(TrayIcon, MissingAppIconIsReported) {
  testing::AppFixture f;
  f.shell.tray.fail_create = true;
  EXPECT_FALSE(menu::create_tray_icon(*f.app));
  EXPECT_STREQ(menu::kMissingIconError, "icona dell'app");
}

TEST(TrayRefresh, TooltipAndOpenMenu) {
  MenuFixture f;
  f.app->barra.unread.store(12);
  menu::tray_refresh(*f.app);
  EXPECT_EQ(f.shell.tray.icon(menu::kTrayId)->tooltip, "Ardesia \u2014 12 notifiche");
  EXPECT_TRUE(f.shell.webviews.evaluations().empty());  // no menu window yet

  f.create_menu();
  menu::tray_refresh(*f.app);
  EXPECT_EQ(f.menu_scripts(), std::vector<std::string>{testing::kAggiorna});
}

TEST(TrayEvents, LeftClickClosesTheMenuAndBringsMainForward) {
  MenuFixture f;
  f.create_menu();
  f.right_click();
  ASSERT_TRUE(f.menu_visible());
  f.shell.windows.clear_log();

  f.tray(testing::click(MouseButton::Left));
  EXPECT_FALSE(f.menu_visible());
  EXPECT_EQ(f.shell.windows.log(),
            (std::vector<std::string>{"hide:menu", "unminimize:main", "show:main", "focus:main"}));
}

TEST(TrayEvents, OnlyButtonReleasesOfLeftAndRightAct) {
  using ports::ButtonState;
  using ports::TrayEventKind;
  const std::vector<ports::TrayEvent> ignored = {
      {TrayEventKind::Click, MouseButton::Middle, ButtonState::Up, 1900, 1060},
      {TrayEventKind::Click, MouseButton::Left, ButtonState::Down, 1900, 1060},
      {TrayEventKind::Click, MouseButton::Right, ButtonState::Down, 1900, 1060},
      {TrayEventKind::DoubleClick, MouseButton::Left, ButtonState::Up, 1900, 1060},
      {TrayEventKind::Enter, MouseButton::Left, ButtonState::Up, 1900, 1060},
      {TrayEventKind::Move, MouseButton::Right, ButtonState::Up, 1900, 1060},
      {TrayEventKind::Leave, MouseButton::Right, ButtonState::Up, 1900, 1060},
  };
  MenuFixture f;
  f.create_menu();
  f.shell.windows.clear_log();
  for (const auto& event : ignored) f.tray(event);
  EXPECT_TRUE(f.shell.windows.log().empty());
  EXPECT_TRUE(f.shell.webviews.evaluations().empty());
}

TEST(TrayEvents, RightClickOpensAHiddenMenuNextToTheClick) {
  MenuFixture f;
  f.create_menu();
  f.shell.windows.clear_log();
  f.right_click(1900, 1060);
  EXPECT_EQ(f.menu_scripts(), std::vector<std::string>{testing::kApri});
  EXPECT_EQ(f.shell.windows.log(),
            (std::vector<std::string>{"move:menu", "show:menu", "focus:menu", "foreground:menu"}));
  EXPECT_TRUE(f.menu_visible());
  // 304x420 at the bottom-right corner, 10 px inside the work area.
  EXPECT_EQ(f.menu_window()->outer, (ports::Rect{1606, 610, 304, 420}));
}

TEST(TrayEvents, RightClickOnAnOpenMenuClosesItAndTheSameClickCannotReopenIt) {
  MenuFixture f;
  f.create_menu();
  f.right_click();
  ASSERT_TRUE(f.menu_visible());
  f.shell.clock.advance(1000);
  f.right_click();
  EXPECT_FALSE(f.menu_visible());
  f.shell.clock.advance(100);  // a repeated release within 300 ms
  f.right_click();
  EXPECT_FALSE(f.menu_visible());
}

TEST(TrayEvents, ThreeHundredMillisecondsAfterAClose) {
  for (const auto& [delay, opens] : std::vector<std::pair<int, bool>>{{299, false}, {300, true}}) {
    MenuFixture f;
    f.create_menu();
    f.shell.clock.advance(5000);
    menu::close_quick_menu(*f.app);
    f.shell.clock.advance(delay);
    f.right_click();
    EXPECT_EQ(f.menu_visible(), opens) << delay;
  }
}

TEST(TrayEvents, AClockThatWentBackBlocksTheClick) {
  MenuFixture f;
  f.create_menu();
  f.shell.clock.advance(5000);
  menu::close_quick_menu(*f.app);
  f.shell.clock.set_wall_ms(f.shell.clock.wall_ms() - 60'000);
  f.right_click();
  EXPECT_FALSE(f.menu_visible());
}

TEST(TrayEvents, FirstRightClickBuildsTheMenuAndOpensItOnceMeasured) {
  MenuFixture f;
  f.right_click(1900, 1060);
  EXPECT_EQ(f.menu_window(), nullptr);  // built off the event, on the UI thread
  EXPECT_TRUE(f.app->quick_menu.open_pending.load());
  f.shell.ui.run_all();
  ASSERT_NE(f.menu_window(), nullptr);
  EXPECT_FALSE(f.menu_visible());

  ASSERT_EQ(f.menu_command("menu_misura", {{"altezza", 380}}).kind, CommandOutcome::Kind::Resolved);
  EXPECT_TRUE(f.menu_visible());
  EXPECT_FALSE(f.app->quick_menu.open_pending.load());
  EXPECT_EQ(f.menu_window()->outer, (ports::Rect{1606, 650, 304, 380}));
  // The next measurement only re-places it.
  f.shell.windows.clear_log();
  f.menu_command("menu_misura", {{"altezza", 380}});
  EXPECT_EQ(f.count_in_log("show:menu"), 0);
}

TEST(TrayEvents, ADestroyedMenuIsBuiltAgain) {
  MenuFixture f;
  f.create_menu();
  f.shell.windows.destroy(labels::kMenu);
  f.right_click();
  f.shell.ui.run_all();
  EXPECT_EQ(f.count_in_log("create:menu"), 2);
  f.menu_command("menu_misura", {{"altezza", 420}});
  EXPECT_TRUE(f.menu_visible());
}

TEST(TrayEvents, ABurstOfClicksBuildsOneWindow) {
  MenuFixture f;
  for (int i = 0; i < 5; ++i) {
    f.right_click();
    f.shell.clock.advance(400);
  }
  f.shell.ui.run_all();
  EXPECT_NE(f.menu_window(), nullptr);
  EXPECT_EQ(f.count_in_log("create:menu"), 1);
}

}  // namespace
}  // namespace ardesia
