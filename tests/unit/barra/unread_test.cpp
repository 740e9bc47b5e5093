#include <gtest/gtest.h>

#include <algorithm>

#include "barra/badge_image.h"
#include "lib/commands.h"
#include "base/labels.h"
#include "menu/quick_menu_window.h"
#include "menu/tray_icon.h"
#include "unit/menu/menu_fixture.h"

namespace ardesia {
namespace {

const Caller kSite{"main", "https://www.ardesia.example/forum/"};

// A hidden main window and the tray icon.
struct UnreadFixture : testing::MenuFixture {
  CommandOutcome set_unread(const Json& n) {
    return dispatch_command(*app, kSite, "set_unread", {{"n", n}});
  }
  std::uint32_t stored() const { return app->barra.unread.load(); }
  int attention_requests() { return count_in_log("attention:main"); }
  std::string tooltip() const { return shell.tray.icon(menu::kTrayId)->tooltip; }
};

// One change of the count and everything it must (and must not) do.
TEST(SetUnread, Transitions) {
  struct Case {
    std::uint32_t before;
    std::uint32_t n;
    std::uint32_t stored;
    int taskbar_changes;
    std::optional<std::uint32_t> badge;  // count on the badge afterwards
    bool attention;
    const char* tooltip;
  };
  const std::vector<Case> cases = {
      {0, 0, 0, 0, std::nullopt, false, "Ardesia"},
      {0, 3, 3, 1, 3, true, "Ardesia \u2014 3 notifiche"},
      {3, 3, 3, 0, 3, false, "Ardesia \u2014 3 notifiche"},
      {3, 1, 1, 1, 1, false, "Ardesia \u2014 1 notifiche"},
      {5, 0, 0, 1, std::nullopt, false, "Ardesia"},
      {0, 150, 99, 1, 99, true, "Ardesia \u2014 99 notifiche"},
      {99, 4294967295u, 99, 0, 99, false, "Ardesia \u2014 99 notifiche"},
      {12, 40, 40, 1, 40, true, "Ardesia \u2014 40 notifiche"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.before) + " -> " + std::to_string(c.n));
    UnreadFixture f;
    if (c.before > 0) {
      ASSERT_EQ(f.set_unread(c.before).kind, CommandOutcome::Kind::Resolved);
      f.shell.clock.advance(10'000);  // any blink is over
    }
    const int changes_before = f.shell.taskbar.changes;
    const int attention_before = f.attention_requests();

    const CommandOutcome outcome = f.set_unread(c.n);
    ASSERT_EQ(outcome.kind, CommandOutcome::Kind::Resolved);
    EXPECT_TRUE(outcome.value.is_null());
    EXPECT_EQ(f.stored(), c.stored);
    EXPECT_EQ(f.shell.taskbar.changes - changes_before, c.taskbar_changes);
    const auto badge = f.shell.taskbar.badge(labels::kMain);
    ASSERT_EQ(badge.has_value(), c.badge.has_value());
    if (badge) {
      EXPECT_EQ(badge->count, *c.badge);
      EXPECT_EQ(badge->image, barra::badge_image(*c.badge));
    }
    EXPECT_EQ(f.attention_requests() - attention_before, c.attention ? 1 : 0);
    EXPECT_EQ(f.tooltip(), c.tooltip);
  }
}

TEST(SetUnread, BadArgumentsChangeNothing) {
  UnreadFixture f;
  ASSERT_EQ(f.set_unread(4).kind, CommandOutcome::Kind::Resolved);
  for (const Json& n : {Json(-1), Json(2.5), Json("3"), Json(nullptr), Json(4294967296ull)}) {
    EXPECT_EQ(f.set_unread(n).kind, CommandOutcome::Kind::BadArgument) << n.dump();
  }
  EXPECT_EQ(f.stored(), 4u);
  EXPECT_EQ(f.shell.taskbar.changes, 1);
}

TEST(SetUnread, EveryCallRefreshesAnOpenMenu) {
  UnreadFixture f;
  f.shell.windows.create(menu::quick_menu_spec());
  for (int i = 0; i < 2; ++i) f.set_unread(0);
  EXPECT_EQ(f.shell.webviews.scripts_in(labels::kMenu),
            std::vector<std::string>(2, "window.__arMenu && window.__arMenu.aggiorna()"));
}

TEST(SetUnread, NoMainWindowMeansNoBadgeAndNoAttention) {
  testing::AppFixture f;
  menu::create_tray_icon(*f.app);
  ASSERT_EQ(dispatch_command(*f.app, kSite, "set_unread", {{"n", 5}}).kind,
            CommandOutcome::Kind::Resolved);
  EXPECT_EQ(f.app->barra.unread.load(), 5u);
  EXPECT_EQ(f.shell.taskbar.changes, 0);
  EXPECT_TRUE(f.shell.tray.image_changes.empty());
  EXPECT_EQ(f.shell.tray.icon(menu::kTrayId)->tooltip, "Ardesia \u2014 5 notifiche");
}

TEST(Attention, WhenTheMainWindowIsNotInFront) {
  struct Case {
    const char* name;
    bool visible;
    bool focused;
    bool queries_fail;
    bool expected;
  };
  const std::vector<Case> cases = {
      {"hidden", false, false, false, true},
      {"visible, not focused", true, false, false, true},
      {"visible and focused", true, true, false, false},
      {"questions fail", true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UnreadFixture f;
    f.shell.windows.window(labels::kMain)->visible = c.visible;
    f.shell.windows.window(labels::kMain)->focused = c.focused;
    f.shell.windows.fail_queries = c.queries_fail;
    f.set_unread(2);
    EXPECT_EQ(f.attention_requests(), c.expected ? 1 : 0);
    EXPECT_EQ(f.app->barra.blinking.load(), c.expected);
    // The badge follows the count whoever is looking.
    EXPECT_EQ(f.shell.taskbar.badge(labels::kMain)->count, 2u);
  }
}

// The tray icon shows the badge five times over 4.5 s and ends on the normal icon.
TEST(TrayBlink, FiveBlinksThenTheNormalIcon) {
  UnreadFixture f;
  f.set_unread(3);
  const ports::Image badge = barra::badge_image(3);
  std::vector<bool> badge_shown;
  for (int step = 0; step < 10; ++step) {
    const auto& image = f.shell.tray.icon(menu::kTrayId)->image;
    badge_shown.push_back(image.has_value());
    if (image) {
      EXPECT_EQ(*image, badge);
    }
    EXPECT_TRUE(f.app->barra.blinking.load());
    f.shell.clock.advance(450);
  }
  EXPECT_EQ(badge_shown,
            (std::vector<bool>{true, false, true, false, true, false, true, false, true, false}));
  EXPECT_FALSE(f.shell.tray.icon(menu::kTrayId)->image.has_value());
  EXPECT_FALSE(f.app->barra.blinking.load());
  EXPECT_EQ(f.shell.tray.image_changes.size(), 11u);
  EXPECT_EQ(f.shell.clock.pending_timers(), 0u);
}

TEST(TrayBlink, OneSequenceAtATime) {
  UnreadFixture f;
  f.set_unread(1);
  f.shell.clock.advance(2000);
  f.set_unread(4);  // a second rise while blinking: attention again, no new blink
  EXPECT_EQ(f.attention_requests(), 2);
  f.shell.clock.advance(2500);
  EXPECT_EQ(f.shell.tray.image_changes.size(), 11u);
  EXPECT_FALSE(f.app->barra.blinking.load());
  // The first sequence drew the count it started with.
  EXPECT_EQ(*f.shell.tray.image_changes.front(), barra::badge_image(1));

  f.set_unread(6);  // after the end a rise blinks again
  EXPECT_EQ(f.shell.tray.image_changes.size(), 12u);
  EXPECT_EQ(*f.shell.tray.image_changes.back(), barra::badge_image(6));
}

TEST(TrayBlink, WithoutATrayIconNothingBreaks) {
  testing::AppFixture f;
  f.shell.windows.create(testing::hidden_window(labels::kMain));
  dispatch_command(*f.app, kSite, "set_unread", {{"n", 9}});
  f.shell.clock.advance(5000);
  EXPECT_FALSE(f.app->barra.blinking.load());
  EXPECT_EQ(f.shell.taskbar.badge(labels::kMain)->count, 9u);
}

}  // namespace
}  // namespace ardesia
