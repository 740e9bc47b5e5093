#include "notifiche/toast_activation.h"

#include <thread>

#include "notifiche/notification_path.h"
#include "notifiche_fixture.h"

namespace ardesia::notifiche {
namespace {

using ports::ToastSound;

constexpr const char* kOrigin = "https://www.ardesia.example";

class ToastActivationTest : public testing::NotificheTest {
 protected:
  // Shows one toast and returns its index among the shown ones.
  std::size_t show(const std::string& path, const std::string& id = "42",
                   const std::string& kind = "ticket") {
    notification_path(*app, {"Titolo", "Testo", path, kind, id});
    return shell.notifications.shown().size() - 1;
  }
  void click(std::size_t toast, const std::string& arguments) {
    ASSERT_TRUE(shell.notifications.activate(toast, arguments));
  }
  std::size_t toasts() const { return shell.notifications.shown().size(); }
};

TEST_F(ToastActivationTest, OpenRoutesToTheLaunchPathOnTheUiThread) {
  struct Case {
    const char* path;
    const char* arguments;
    std::string url;
  };
  const Case cases[] = {
      {"/classifiche/", "", std::string(kOrigin) + "/classifiche/"},
      {"/classifiche/", "apri", std::string(kOrigin) + "/classifiche/"},
      {"", "apri", std::string(kOrigin) + "/notifications/"},
      {"notifications", "", std::string(kOrigin) + "/notifications/"},
      {"/forum/1", "letta", std::string(kOrigin) + "/forum/1"},  // too short for a mark-read
      {"/forum/1", "Dopo", std::string(kOrigin) + "/forum/1"},
      {"/forum/1", "sconosciuto", std::string(kOrigin) + "/forum/1"},
  };
  create_main(false, false);
  for (const auto& [path, arguments, url] : cases) {
    SCOPED_TRACE(std::string(path) + " / " + arguments);
    shell.webviews.clear();
    shell.windows.clear_log();
    click(show(path), arguments);
    EXPECT_TRUE(shell.webviews.navigations().empty());  // posted, not run inline
    shell.ui.run_all();
    ASSERT_EQ(shell.webviews.navigations().size(), 1u);
    EXPECT_EQ(shell.webviews.navigations()[0].second, url);
    EXPECT_TRUE(shell.windows.window(labels::kMain)->visible);
    EXPECT_TRUE(shell.windows.window(labels::kMain)->focused);
  }
}

TEST_F(ToastActivationTest, StorePathOpensTheStorePage) {
  create_main(false, false);
  const auto toast = show("store:", "");
  ASSERT_EQ(shell.notifications.shown()[toast].toast.actions.size(), 1u);
  click(toast, "apri");
  shell.ui.run_all();
  EXPECT_EQ(shell.opener.opened(),
            std::vector<std::string>{"ms-windows-store://pdp/?productid=9NXXXXXXXXXX"});
  EXPECT_TRUE(shell.webviews.navigations().empty());
}

TEST_F(ToastActivationTest, MarkReadCallsTheSiteFunctionWithoutShowingTheWindow) {
  struct Case {
    std::string arguments;
    std::string script;
  };
  const Case cases[] = {
      {"letta:12345", R"(window.__arDesktopMarkRead && window.__arDesktopMarkRead("12345"))"},
      {"letta:", R"(window.__arDesktopMarkRead && window.__arDesktopMarkRead(""))"},
      {"letta:\");alert(1);//\\",
       R"(window.__arDesktopMarkRead && window.__arDesktopMarkRead("\");alert(1);//\\"))"},
      {"letta:\xE2\x80\xA8\xFF",
       R"(window.__arDesktopMarkRead && window.__arDesktopMarkRead("\u2028\ufffd"))"},
  };
  create_main(false, false);
  for (const auto& [arguments, script] : cases) {
    shell.webviews.clear();
    click(show("/forum/1", "12345"), arguments);
    EXPECT_TRUE(shell.webviews.evaluations().empty());
    shell.ui.run_all();
    EXPECT_EQ(shell.webviews.scripts_in(labels::kMain), std::vector<std::string>{script});
  }
  EXPECT_TRUE(shell.webviews.navigations().empty());
  EXPECT_FALSE(shell.windows.window(labels::kMain)->visible);
  for (const auto& entry : shell.windows.log()) {
    EXPECT_TRUE(entry == "attention:main") << entry;  // only the notifications' own flashes
  }
}

TEST_F(ToastActivationTest, ClicksWithoutAMainWindowDoNothing) {
  const auto toast = show("/forum/1");
  click(toast, "letta:42");
  click(toast, "apri");
  shell.ui.run_all();
  EXPECT_TRUE(shell.webviews.evaluations().empty());
  EXPECT_TRUE(shell.webviews.navigations().empty());
}

TEST_F(ToastActivationTest, ActivationFromAnotherThreadOnlyPosts) {
  create_main(false, false);
  const auto toast = show("/forum/1");
  shell.windows.clear_log();
  std::thread desktop_thread([&] {
    shell.notifications.activate(toast, "apri");
    shell.notifications.activate(toast, "letta:42");
  });
  desktop_thread.join();
  EXPECT_TRUE(shell.windows.log().empty());
  EXPECT_TRUE(shell.webviews.evaluations().empty());
  EXPECT_EQ(shell.ui.run_all(), 2);
  EXPECT_EQ(shell.webviews.navigations().size(), 1u);
}

TEST_F(ToastActivationTest, SnoozeShowsTheSameToastAnHourLaterWithAFreshSoundDecision) {
  change("silenzio:1");  // quiet from 22 to 7
  set_time(21, 30);
  create_main(false, false);
  const auto first = show("/forum/1", "42", "ticket_new");
  EXPECT_EQ(shell.notifications.shown()[first].toast.sound, ToastSound::Reminder);
  click(first, "dopo");
  change("pref:ticket");  // the group switch no longer matters
  shell.windows.clear_log();
  EXPECT_EQ(shell.ui.run_all(), 0);

  shell.clock.advance(kHour - 1);
  EXPECT_EQ(toasts(), 1u);
  shell.clock.advance(1);
  ASSERT_EQ(toasts(), 2u);
  const auto again = shell.notifications.shown()[1].toast;
  const auto original = shell.notifications.shown()[first].toast;
  EXPECT_EQ(again.sound, ToastSound::Silent);  // 22:30 is quiet
  EXPECT_EQ(again.title, original.title);
  EXPECT_EQ(again.body, original.body);
  ASSERT_EQ(again.actions.size(), 3u);
  EXPECT_EQ(again.actions[1].arguments, "letta:42");
  EXPECT_EQ(attention_requests(), 0);

  // It can be snoozed again and still opens the original path.
  click(1, "dopo");
  shell.clock.advance(kHour);
  ASSERT_EQ(toasts(), 3u);
  click(2, "apri");
  shell.ui.run_all();
  ASSERT_EQ(shell.webviews.navigations().size(), 1u);
  EXPECT_EQ(shell.webviews.navigations()[0].second, std::string(kOrigin) + "/forum/1");
}

TEST_F(ToastActivationTest, SnoozeWaitsInFiveMinuteStepsWhileBusy) {
  const auto toast = show("/forum/1");
  click(toast, "dopo");
  shell.notifications.busy = true;
  const int queries_before = shell.notifications.busy_queries();
  shell.clock.advance(kHour);
  EXPECT_EQ(toasts(), 1u);
  shell.clock.advance(2 * 5 * kMinute);
  EXPECT_EQ(toasts(), 1u);
  shell.notifications.busy = false;
  shell.clock.advance(5 * kMinute - 1);
  EXPECT_EQ(toasts(), 1u);
  shell.clock.advance(1);
  EXPECT_EQ(toasts(), 2u);
  EXPECT_EQ(shell.notifications.busy_queries() - queries_before, 4);
}

TEST_F(ToastActivationTest, SnoozeGivesUpWaitingAfterTwelveBusySteps) {
  const auto toast = show("/forum/1");
  click(toast, "dopo");
  shell.notifications.busy = true;
  const int queries_before = shell.notifications.busy_queries();
  shell.clock.advance(kHour + 12 * 5 * kMinute - 1);
  EXPECT_EQ(toasts(), 1u);
  shell.clock.advance(1);
  EXPECT_EQ(toasts(), 2u);
  EXPECT_EQ(shell.notifications.busy_queries() - queries_before, 12);
  EXPECT_EQ(shell.clock.pending_timers(), 0u);
}

TEST_F(ToastActivationTest, SnoozedToastThatCannotShowHasNoPlainFallback) {
  const auto toast = show("/forum/1");
  click(toast, "dopo");
  shell.notifications.refused_app_ids = {"it.ardesia.desktop", std::string(kFallbackAppId)};
  shell.clock.advance(kHour);
  EXPECT_EQ(toasts(), 1u);
  EXPECT_TRUE(shell.notifications.plain().empty());
}

}  // namespace
}  // namespace ardesia::notifiche
