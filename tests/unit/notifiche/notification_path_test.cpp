#include "notifiche/notification_path.h"

#include "lib/command_handlers.h"
#include "menu/tray_icon.h"
#include "notifiche/toast_content.h"
#include "notifiche_fixture.h"

namespace ardesia::notifiche {
namespace {

using ports::ToastSound;

class NotificationPathTest : public testing::NotificheTest {
 protected:
  void notify(const Json& args) { commands::notify(*app, CommandArgs("notify", args)); }
  void show(const std::string& kind, const std::string& title = "Titolo",
            const std::string& body = "Testo") {
    notification_path(*app, {title, body, "/forum/1", kind, "7"});
  }
  std::size_t toasts() const { return shell.notifications.shown().size(); }
  ports::Toast last_toast() const { return shell.notifications.shown().back().toast; }
  bool has_mark_read_button(const ports::Toast& toast) const {
    for (const auto& action : toast.actions) {
      if (action.arguments.starts_with("letta:")) return true;
    }
    return false;
  }
};

TEST_F(NotificationPathTest, SiteNotificationBecomesAToast) {
  notify({{"title", "Nuova risposta"},
          {"body", "Mario ti ha risposto"},
          {"path", "/forum/t/9"},
          {"kind", "Reply"},
          {"id", "n-9"}});
  ASSERT_EQ(toasts(), 1u);
  const auto toast = last_toast();
  EXPECT_EQ(toast.app_id, "it.ardesia.desktop");
  EXPECT_EQ(toast.title, "Nuova risposta");
  EXPECT_EQ(toast.body, "Mario ti ha risposto");
  EXPECT_EQ(toast.sound, ToastSound::IM);
  ASSERT_EQ(toast.actions.size(), 3u);
  EXPECT_EQ(toast.actions[1].arguments, "letta:n-9");
  EXPECT_EQ(app->notifiche.toasts.size(), 1u);
  EXPECT_TRUE(shell.notifications.plain().empty());
}

TEST_F(NotificationPathTest, AbsentOrNullKindAndIdMeanEmpty) {
  notify({{"title", "T"}, {"body", "B"}, {"path", "/"}});
  notify({{"title", "T"}, {"body", "B"}, {"path", "/"}, {"kind", nullptr}, {"id", nullptr}});
  ASSERT_EQ(toasts(), 2u);
  for (const auto& shown : shell.notifications.shown()) {
    EXPECT_EQ(shown.toast.sound, ToastSound::Default);  // group "altro"
    EXPECT_FALSE(has_mark_read_button(shown.toast));
  }
}

TEST_F(NotificationPathTest, BadArgumentsAreRejectedBeforeAnythingShows) {
  const Json bad_calls[] = {
      {{"body", "B"}, {"path", "/"}},
      {{"title", 1}, {"body", "B"}, {"path", "/"}},
      {{"title", "T"}, {"body", "B"}, {"path", nullptr}},
      {{"title", "T"}, {"body", "B"}, {"path", "/"}, {"kind", 3}},
      {{"title", "T"}, {"body", "B"}, {"path", "/"}, {"id", 12345}},
  };
  for (const auto& args : bad_calls) EXPECT_THROW(notify(args), ArgumentError) << args.dump();
  EXPECT_EQ(toasts(), 0u);
  EXPECT_EQ(shell.notifications.busy_queries(), 0);
}

TEST_F(NotificationPathTest, SwitchedOffGroupShowsNothingAtAll) {
  const std::pair<std::string, const char*> groups[] = {
      {"ticket", "ticket_new"}, {"menzioni", "mention"}, {"voti", "vote"},
      {"eventi", "event"},      {"altro", "sistema"},
  };
  for (const auto& [group, kind] : groups) {
    SCOPED_TRACE(group);
    change("pref:" + group);
    const auto before = toasts();
    const auto queries_before = shell.notifications.busy_queries();
    for (const auto& [other_group, other_kind] : groups) show(other_kind, other_group);
    // Every other group still shows; the switched-off one leaves no trace,
    // not even a busy query.
    const auto shown = shell.notifications.shown();
    ASSERT_EQ(shown.size(), before + 4);
    for (auto it = shown.begin() + static_cast<std::ptrdiff_t>(before); it != shown.end(); ++it) {
      EXPECT_NE(it->toast.title, group);
    }
    EXPECT_EQ(shell.notifications.busy_queries(), queries_before + 4);
    change("pref:" + group);
  }
}

TEST_F(NotificationPathTest, SwitchedOffGroupDoesNotFlashTheWindow) {
  create_main(false, false);
  shell.tray.create(menu::kTrayId, "Ardesia", [](const ports::TrayEvent&) {});
  change("pref:altro");
  notification_path(*app, {"Ardesia", "x", "/", "aggiornamento-store", ""});
  EXPECT_EQ(toasts(), 0u);
  EXPECT_EQ(attention_requests(), 0);
  EXPECT_TRUE(shell.tray.image_changes.empty());
}

TEST_F(NotificationPathTest, BusyDesktopDropsTheNotificationForGood) {
  create_main(false, false);
  shell.notifications.busy = true;
  show("mention");
  EXPECT_EQ(shell.notifications.attempts().size(), 0u);
  EXPECT_TRUE(shell.notifications.plain().empty());
  EXPECT_EQ(attention_requests(), 0);
  shell.notifications.busy = false;
  shell.clock.advance(2 * kHour);
  EXPECT_EQ(toasts(), 0u);
  EXPECT_EQ(shell.clock.pending_timers(), 0u);
}

TEST_F(NotificationPathTest, AttentionOnlyWhenMainIsNotInFront) {
  struct Case {
    bool visible;
    bool focused;
    int requests;
  };
  for (const auto& [visible, focused, requests] :
       {Case{false, false, 1}, Case{true, false, 1}, Case{true, true, 0}}) {
    shell.windows.destroy(labels::kMain);
    create_main(visible, focused);
    show("mention");
    EXPECT_EQ(attention_requests(), requests) << visible << focused;
  }
  EXPECT_EQ(toasts(), 3u);
}

TEST_F(NotificationPathTest, MissingMainWindowStillShowsTheToast) {
  show("mention");
  EXPECT_EQ(toasts(), 1u);
  EXPECT_EQ(attention_requests(), 0);
}

TEST_F(NotificationPathTest, TwoQuickNotificationsWhileHiddenFlashTwiceAndBlinkOnce) {
  create_main(false, false);
  shell.tray.create(menu::kTrayId, "Ardesia", [](const ports::TrayEvent&) {});
  show("mention");
  show("vote");
  EXPECT_EQ(toasts(), 2u);
  EXPECT_EQ(attention_requests(), 2);
  EXPECT_EQ(shell.tray.image_changes.size(), 1u);  // one blink sequence under way
  shell.clock.advance(10 * 450);
  EXPECT_EQ(shell.tray.image_changes.size(), 11u);
  EXPECT_FALSE(shell.tray.image_changes.back().has_value());
}

TEST_F(NotificationPathTest, TextIsCutByUnicodeScalarValues) {
  const std::string accented_120 = [] {
    std::string text;
    for (int i = 0; i < 120; ++i) text += "\xC3\xA8";  // è
    return text;
  }();
  struct Case {
    std::string title;
    std::string body;
    std::string shown_title;
    std::string shown_body;
  };
  const Case cases[] = {
      {std::string(130, 't'), std::string(330, 'b'), std::string(120, 't'), std::string(300, 'b')},
      {accented_120, "\xF0\x9F\x8E\xB5", accented_120, "\xF0\x9F\x8E\xB5"},
      {accented_120 + "x", std::string(299, 'b') + "\xE2\x82\xAC\xE2\x82\xAC", accented_120,
       std::string(299, 'b') + "\xE2\x82\xAC"},
      {std::string(119, 't') + "\xFF\xFF", "ok", std::string(119, 't') + "\xEF\xBF\xBD", "ok"},
      {"", "", "", ""},
  };
  for (const auto& test_case : cases) {
    show("mention", test_case.title, test_case.body);
    EXPECT_EQ(last_toast().title, test_case.shown_title);
    EXPECT_EQ(last_toast().body, test_case.shown_body);
  }
}

TEST_F(NotificationPathTest, SoundAtTheQuietHourBoundaries) {
  struct Case {
    const char* quiet_choice;
    int hour;
    int minute;
    bool sound;
  };
  const Case cases[] = {
      {"silenzio:1", 21, 59, true}, {"silenzio:1", 22, 0, false}, {"silenzio:1", 6, 59, false},
      {"silenzio:1", 7, 0, true},   {"silenzio:2", 22, 59, true}, {"silenzio:2", 23, 0, false},
      {"silenzio:2", 7, 59, false}, {"silenzio:2", 8, 0, true},   {"silenzio:3", 23, 59, true},
      {"silenzio:3", 0, 0, false},  {"silenzio:3", 8, 59, false}, {"silenzio:3", 9, 0, true},
      {"silenzio:0", 3, 0, true},   {"silenzio:9", 3, 0, true},
  };
  for (const auto& [quiet_choice, hour, minute, sound] : cases) {
    change(quiet_choice);
    set_time(hour, minute);
    show("vote");
    EXPECT_EQ(last_toast().sound, sound ? ToastSound::SMS : ToastSound::Silent)
        << quiet_choice << " " << hour << ":" << minute;
  }
  change("pref:suoni");
  change("silenzio:0");
  for (int hour = 0; hour < 24; ++hour) {
    set_time(hour, 30);
    show("vote");
    EXPECT_EQ(last_toast().sound, ToastSound::Silent) << hour;
  }
}

TEST_F(NotificationPathTest, RefusedAppIdFallsBackToThePowerShellId) {
  shell.notifications.refused_app_ids = {"it.ardesia.desktop"};
  show("mention");
  const auto attempts = shell.notifications.attempts();
  ASSERT_EQ(attempts.size(), 2u);
  EXPECT_EQ(attempts[1].app_id, kFallbackAppId);
  EXPECT_EQ(attempts[1].xml, attempts[0].xml);
  EXPECT_EQ(toasts(), 1u);
  EXPECT_EQ(app->notifiche.toasts.size(), 1u);
  EXPECT_TRUE(shell.notifications.plain().empty());
}

TEST_F(NotificationPathTest, ToastRefusedTwiceGivesThePlainNotification) {
  shell.notifications.refused_app_ids = {"it.ardesia.desktop", std::string(kFallbackAppId)};
  show("mention", std::string(130, 't'), "Testo");
  ASSERT_EQ(shell.notifications.plain().size(), 1u);
  EXPECT_EQ(shell.notifications.plain()[0].title, std::string(120, 't'));
  EXPECT_EQ(shell.notifications.plain()[0].body, "Testo");
  EXPECT_EQ(app->notifiche.toasts.size(), 0u);

  shell.notifications.refuse_plain = true;
  show("mention");  // lost silently
  EXPECT_EQ(shell.notifications.plain().size(), 1u);
}

TEST_F(NotificationPathTest, StoreEditionShowsUnderThePackageId) {
  shell.package_identity.name = "Ardesia.Desktop_abc123";
  show("mention");
  EXPECT_EQ(last_toast().app_id, "Ardesia.Desktop_abc123!App");
}

TEST_F(NotificationPathTest, TheTwentySixthToastReleasesTheFirst) {
  for (int i = 0; i < 26; ++i) show("mention", "n" + std::to_string(i));
  ASSERT_EQ(toasts(), 26u);
  EXPECT_EQ(app->notifiche.toasts.size(), 25u);
  EXPECT_FALSE(shell.notifications.handler_alive(0));
  for (std::size_t i = 1; i < 26; ++i) EXPECT_TRUE(shell.notifications.handler_alive(i)) << i;
  EXPECT_FALSE(shell.notifications.activate(0, "apri"));
  EXPECT_TRUE(shell.notifications.activate(1, "apri"));
}

TEST_F(NotificationPathTest, CloseNoticeShowsOnTheFirstCloseOnly) {
  create_main(true, true);
  const ports::WindowEvent close{labels::kMain, ports::WindowEventKind::CloseRequested};
  EXPECT_TRUE(on_window_event(*app, close));
  EXPECT_TRUE(on_window_event(*app, close));
  ASSERT_EQ(toasts(), 1u);
  const auto toast = last_toast();
  EXPECT_EQ(toast.title, "Ardesia \xC3\xA8 ancora aperta");
  EXPECT_EQ(toast.body,
            "La trovi vicino all'orologio: cos\xC3\xAC ricevi le notifiche. Per chiuderla del "
            "tutto: tasto destro sull'icona \xE2\x86\x92 Esci.");
  EXPECT_EQ(toast.sound, ToastSound::Default);
  ASSERT_EQ(toast.actions.size(), 2u);
  EXPECT_EQ(toast.actions[0].arguments, "apri");
  EXPECT_EQ(toast.actions[1].arguments, "dopo");
  // The window was hidden first, so the notice also draws attention.
  EXPECT_EQ(attention_requests(), 1);
}

TEST_F(NotificationPathTest, CloseNoticeFollowsTheOtherNotificationsSwitch) {
  create_main(true, true);
  change("pref:altro");
  on_window_event(*app, {labels::kMain, ports::WindowEventKind::CloseRequested});
  EXPECT_EQ(toasts(), 0u);
}

}  // namespace
}  // namespace ardesia::notifiche
