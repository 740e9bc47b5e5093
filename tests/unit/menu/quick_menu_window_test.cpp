#include <gtest/gtest.h>

#include "lib/main_window.h"
#include "unit/menu/menu_fixture.h"

namespace ardesia {
namespace {

using testing::MenuFixture;

TEST(QuickMenuWindow, Attributes) {
  const ports::WindowSpec spec = menu::quick_menu_spec();
  EXPECT_EQ(spec.label, "menu");
  EXPECT_TRUE(spec.local);
  EXPECT_EQ(spec.url, "menu.html");
  EXPECT_EQ(spec.title, "Ardesia · menu");
  EXPECT_EQ(spec.inner_size, (ports::Size{304, 420}));
  EXPECT_FALSE(spec.resizable);
  EXPECT_FALSE(spec.visible);
  EXPECT_FALSE(spec.restore_visibility);
  EXPECT_FALSE(spec.decorations);
  EXPECT_TRUE(spec.transparent);
  EXPECT_EQ(spec.background.a, 0);
  EXPECT_TRUE(spec.always_on_top);
  EXPECT_TRUE(spec.skip_taskbar);
  EXPECT_FALSE(spec.shadow);
}

TEST(QuickMenuWindow, BuiltTwoSecondsAfterSetup) {
  MenuFixture f;
  menu::schedule_quick_menu_precreation(*f.app);
  f.shell.clock.advance(1999);
  EXPECT_EQ(f.menu_window(), nullptr);
  f.shell.clock.advance(1);
  ASSERT_NE(f.menu_window(), nullptr);
  EXPECT_FALSE(f.menu_visible());
  // Its own navigation handler: the site never loads in the quick menu.
  ASSERT_TRUE(f.menu_window()->spec.allow_navigation);
  EXPECT_TRUE(f.menu_window()->spec.allow_navigation("ardesia-app://avvio/menu.html"));
  EXPECT_FALSE(f.menu_window()->spec.allow_navigation("https://www.ardesia.example/"));
}

TEST(QuickMenuWindow, PrecreationLeavesAWindowBuiltOnDemandAlone) {
  MenuFixture f;
  menu::schedule_quick_menu_precreation(*f.app);
  f.right_click();
  f.shell.ui.run_all();
  f.shell.clock.advance(2000);
  EXPECT_EQ(f.count_in_log("create:menu"), 1);
}

TEST(QuickMenuWindow, ShowRecordsTheOpeningAndLogsIt) {
  MenuFixture f;
  f.create_menu();
  f.shell.desktop.taskbars = {{65602, ports::Rect{0, 1040, 1920, 40}},
                              {-7, std::nullopt},  // unreadable: left out
                              {2299, ports::Rect{-1920, 1040, 1920, 40}}};
  f.app->quick_menu.set_click({1843.5, 1060});
  const std::uint64_t generation = f.app->quick_menu.generation.load();

  menu::show_quick_menu(*f.app);
  EXPECT_TRUE(f.menu_visible());
  EXPECT_TRUE(f.menu_window()->focused);
  EXPECT_EQ(f.app->quick_menu.last_open_ms.load(),
            static_cast<std::uint64_t>(f.shell.clock.wall_ms()));
  EXPECT_EQ(f.app->quick_menu.generation.load(), generation + 1);
  EXPECT_EQ(f.app->quick_menu.taskbars(),
            (std::vector<menu::TaskbarEntry>{{65602, 0, 1040}, {2299, -1920, 1040}}));
  const auto lines = f.log_lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], std::to_string(f.shell.clock.wall_ms()) +
                          " aperto in 1843.5,1060 barra=[(65602, 0, 1040), (2299, -1920, 1040)]");

  f.shell.desktop.taskbars.clear();
  menu::close_quick_menu(*f.app);
  menu::show_quick_menu(*f.app);
  EXPECT_EQ(f.log_messages().back(), "aperto in 1843.5,1060 barra=[]");
}

TEST(QuickMenuWindow, Close) {
  MenuFixture f;
  f.create_menu();
  f.right_click();
  f.shell.clock.advance(1000);
  f.app->quick_menu.open_pending.store(true);
  const std::uint64_t generation = f.app->quick_menu.generation.load();

  ASSERT_EQ(f.menu_command("menu_chiudi").kind, CommandOutcome::Kind::Resolved);
  EXPECT_FALSE(f.menu_visible());
  EXPECT_FALSE(f.app->quick_menu.open_pending.load());
  EXPECT_EQ(f.app->quick_menu.generation.load(), generation + 1);
  EXPECT_EQ(f.app->quick_menu.last_close_ms.load(),
            static_cast<std::uint64_t>(f.shell.clock.wall_ms()));
  EXPECT_EQ(f.menu_scripts().back(), testing::kChiuso);
}

TEST(QuickMenuWindow, CloseWithoutAWindowOnlyEndsTheOpening) {
  MenuFixture f;
  f.app->quick_menu.open_pending.store(true);
  menu::close_quick_menu(*f.app);
  EXPECT_FALSE(f.app->quick_menu.open_pending.load());
  EXPECT_EQ(f.app->quick_menu.generation.load(), 1u);
  EXPECT_EQ(f.app->quick_menu.last_close_ms.load(), 0u);
}

TEST(QuickMenuFocus, LossWithinSixHundredMillisecondsIsIgnored) {
  for (const auto& [delay, closes] : std::vector<std::pair<int, bool>>{{599, false}, {600, true}}) {
    MenuFixture f;
    f.create_menu();
    f.right_click();
    f.shell.clock.advance(delay);
    on_window_event(*f.app, {labels::kMenu, ports::WindowEventKind::FocusLost});
    EXPECT_EQ(f.menu_visible(), !closes) << delay;
  }
}

TEST(QuickMenuFocus, OtherEventsAndWindowsDoNotClose) {
  MenuFixture f;
  f.create_menu();
  f.right_click();
  f.shell.clock.advance(5000);
  on_window_event(*f.app, {labels::kMain, ports::WindowEventKind::FocusLost});
  on_window_event(*f.app, {labels::kMenu, ports::WindowEventKind::FocusGained});
  EXPECT_TRUE(f.menu_visible());
}

// On a first run the window-state facility shows the pre-created window: it
// has never been opened, so the first focus loss closes it.
TEST(QuickMenuFocus, AWindowShownByOthersClosesAtItsFirstFocusLoss) {
  MenuFixture f;
  f.create_menu();
  f.shell.windows.show(labels::kMenu);
  on_window_event(*f.app, {labels::kMenu, ports::WindowEventKind::FocusLost});
  EXPECT_FALSE(f.menu_visible());
}

TEST(MenuMisura, HeightIsClampedAndWidthFixed) {
  const std::vector<std::pair<double, int>> cases = {
      {50, 120}, {120, 120}, {380, 380}, {380.2, 381}, {900, 900}, {1200, 900}, {-5, 120}};
  for (const auto& [altezza, height] : cases) {
    MenuFixture f;
    f.create_menu();
    ASSERT_EQ(f.menu_command("menu_misura", {{"altezza", altezza}}).kind,
              CommandOutcome::Kind::Resolved);
    EXPECT_EQ(f.menu_window()->outer.width, 304) << altezza;
    EXPECT_EQ(f.menu_window()->outer.height, height) << altezza;
    EXPECT_FALSE(f.menu_visible());
  }
}

TEST(MenuMisura, BadArgumentsAreRejectedWithoutEffect) {
  MenuFixture f;
  f.create_menu();
  f.shell.windows.clear_log();
  for (const Json& args : {Json::object(), Json{{"altezza", "300"}}, Json{{"altezza", nullptr}},
                           Json{{"altezza", true}}}) {
    EXPECT_EQ(f.menu_command("menu_misura", args).kind, CommandOutcome::Kind::BadArgument)
        << args.dump();
  }
  EXPECT_TRUE(f.shell.windows.log().empty());
}

TEST(MenuMisura, WithoutAWindowNothingHappens) {
  MenuFixture f;
  f.app->quick_menu.open_pending.store(true);
  EXPECT_EQ(f.menu_command("menu_misura", {{"altezza", 300}}).kind, CommandOutcome::Kind::Resolved);
  EXPECT_TRUE(f.app->quick_menu.open_pending.load());
}

TEST(MenuMisura, AnOpenMenuStaysAnchoredToTheClick) {
  MenuFixture f;
  f.create_menu();
  f.right_click(1700, 1060);
  for (const int height : {300, 520, 410, 520}) {
    f.menu_command("menu_misura", {{"altezza", height}});
    const ports::Rect outer = f.menu_window()->outer;
    EXPECT_EQ(outer.x + outer.width, 1700 + 24);
    EXPECT_EQ(outer.y + outer.height, 1040 - 10);  // kept inside the work area
  }
  f.app->quick_menu.set_click({1700, 700});
  f.menu_command("menu_misura", {{"altezza", 300}});
  EXPECT_EQ(f.menu_window()->outer.y + 300, 700 - 10);
}

}  // namespace
}  // namespace ardesia
