// The Linux notification backend against a real notification server (dunst)
// on a private session bus.
#include <gtest/gtest.h>

#include <QDBusMessage>
#include <QThread>
#include <memory>
#include <string>
#include <vector>

#include "aggiornamenti/wait_for.h"
#include "notification_desktop.h"
#include "platform/linux/notifications_linux.h"

namespace ardesia::platform {
namespace {

using ports::ToastSound;
using testing::NotificationDesktop;
using testing::wait_for;

// What the activation handler saw.
struct Activations {
  // One entry per activation, in order of arrival, so a test that compares the whole vector also
  // catches a click delivered twice.
  std::vector<std::string> arguments;
  // Starts true and can only fall to false, so it means something only once `arguments` is no
  // longer empty.
  bool on_ui_thread = true;

  ports::ToastActivation handler() {
    return [this](const std::string& received) {
      on_ui_thread = on_ui_thread && QThread::currentThread() == qApp->thread();
      arguments.push_back(received);
    };
  }
};

ports::Toast toast(const std::string& title, ToastSound sound = ToastSound::IM) {
  ports::Toast toast;
  toast.app_id = "it.ardesia.desktop";
  toast.xml = "<toast/>";
  toast.title = title;
  toast.body = "Testo";
  toast.sound = sound;
  toast.actions = {{"Apri", "apri"}, {"Segna come letta", "letta:42"}, {"Tra un'ora", "dopo"}};
  return toast;
}

// The notification server is shared by the whole suite, while each test gets a backend with its
// own connection to it.
class NotificationsDbusTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { desktop_ = new NotificationDesktop(); }
  static void TearDownTestSuite() {
    delete desktop_;
    desktop_ = nullptr;
  }
  // A failed ASSERT here skips the test body, so a server that did not start is reported by its
  // own error text. The two commands undo what an earlier test left: toasts still on screen, and
  // the pause set by the do-not-disturb test.
  void SetUp() override {
    ASSERT_EQ(desktop_->error(), QString());
    ASSERT_TRUE(desktop_->dunstctl({"close-all"}));
    ASSERT_TRUE(desktop_->dunstctl({"set-paused", "false"}));
  }

  // Static because gtest builds a new fixture object for each test, while the server has to
  // outlive them all.
  static NotificationDesktop* desktop_;
  // Initialised when the fixture object is built, which is after SetUpTestSuite and before SetUp,
  // so `desktop_` is already set.
  FreedesktopNotifications backend_{desktop_->connect()};
};

NotificationDesktop* NotificationsDbusTest::desktop_ = nullptr;

TEST_F(NotificationsDbusTest, ToastCarriesItsButtonsTheAppsIconAndDesktopEntry) {
  Activations activations;
  auto shown = backend_.show_toast(toast("Bottoni"), activations.handler());
  ASSERT_NE(shown, nullptr);
  const QString notify = desktop_->notify_call("Bottoni");
  // Pins the order of Notify's leading arguments: application name, replaced id, icon, summary,
  // body. The id 0 asks for a new notification instead of replacing one.
  EXPECT_TRUE(
      notify.contains(R"(string "Ardesia" uint32 0 string "it.ardesia.desktop" string "Bottoni" )"
                      R"(string "Testo")"))
      << notify.toStdString();
  // Actions travel as one flat array of key and label in turn. The key "default" stands for a
  // click on the body and comes with an empty label, ahead of the three buttons.
  EXPECT_TRUE(notify.contains(
      R"(array [ string "default" string "" string "apri" string "Apri" string "letta:42" )"
      R"(string "Segna come letta" string "dopo" string "Tra un'ora" ])"))
      << notify.toStdString();
  EXPECT_TRUE(notify.contains(
      R"(dict entry( string "desktop-entry" variant string "it.ardesia.desktop" ))"))
      << notify.toStdString();
}

TEST_F(NotificationsDbusTest, SoundBecomesANamedSoundOrSilence) {
  struct Case {
    ToastSound sound;
    QString hint;  // empty: no sound hint at all
  };
  const Case cases[] = {
      {ToastSound::IM, R"(string "sound-name" variant string "message-new-instant")"},
      {ToastSound::Reminder, R"(string "sound-name" variant string "alarm-clock-elapsed")"},
      {ToastSound::SMS, R"(string "sound-name" variant string "message-new-email")"},
      {ToastSound::Silent, R"(string "suppress-sound" variant boolean true)"},
      {ToastSound::Default, ""},
  };
  std::vector<std::unique_ptr<ports::ShownToast>> shown;
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    Activations ignored;
    const std::string title = "Suono " + std::to_string(i);
    shown.push_back(backend_.show_toast(toast(title, cases[i].sound), ignored.handler()));
    const QString notify = desktop_->notify_call(QString::fromStdString(title));
    if (cases[i].hint.isEmpty()) {
      EXPECT_FALSE(notify.contains("sound")) << notify.toStdString();
    } else {
      EXPECT_TRUE(notify.contains(cases[i].hint)) << notify.toStdString();
      EXPECT_EQ(notify.count("sound"), 1) << notify.toStdString();
    }
  }
}

// This dunst shows the body as plain text (it does not offer "body-markup"),
// so the body goes as it is; only NUL, which D-Bus cannot carry, is dropped.
TEST_F(NotificationsDbusTest, BodyGoesAsTheServerReadsItAndNulIsDropped) {
  Activations ignored;
  auto shown = backend_.show_toast(
      [] {
        auto t = toast("<b>Titolo</b>");
        // The explicit length of 16 counts the NUL and the "!" after it. Built from the literal
        // alone, the string would end at the NUL and the test would have nothing to drop.
        t.body = std::string("a & b <i>x</i>\0!", 16);
        return t;
      }(),
      ignored.handler());
  ASSERT_NE(shown, nullptr);
  const QString notify = desktop_->notify_call("<b>Titolo</b>");
  EXPECT_TRUE(notify.contains(R"(string "<b>Titolo</b>" string "a & b <i>x</i>!")"))
      << notify.toStdString();
}

TEST_F(NotificationsDbusTest, EachButtonAndTheBodyReachTheHandlerOnTheUiThread) {
  struct Case {
    const char* title;
    QString key;
    std::string arguments;
  };
  // A click on the body has the key "default" on the bus but reaches the handler as an empty
  // argument; the buttons hand over their own key unchanged.
  const Case cases[] = {
      {"Corpo", "default", ""},
      {"Apri", "apri", "apri"},
      {"Letta", "letta:42", "letta:42"},
      {"Dopo", "dopo", "dopo"},
  };
  for (const auto& [title, key, arguments] : cases) {
    SCOPED_TRACE(title);
    Activations activations;
    auto shown = backend_.show_toast(toast(title), activations.handler());
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(desktop_->choose_action(title, key)) << desktop_->last_menu().toStdString();
    // The choice comes back as a signal over the bus, so the handler may run only after
    // choose_action has returned.
    ASSERT_TRUE(wait_for([&] { return !activations.arguments.empty(); }))
        << desktop_->last_menu().toStdString();
    // For "Corpo" this expects one entry holding an empty string, which is not the same as no
    // entry at all.
    EXPECT_EQ(activations.arguments, std::vector<std::string>{arguments});
    EXPECT_TRUE(activations.on_ui_thread);
  }
}

TEST_F(NotificationsDbusTest, BodyClickThroughTheServersDefaultAction) {
  Activations activations;
  auto shown = backend_.show_toast(toast("Clic"), activations.handler());
  ASSERT_NE(shown, nullptr);
  // The server gets the toast a moment after show_toast returns: click until
  // it holds it (a click with nothing shown does nothing).
  ASSERT_TRUE(wait_for([&] {
    // Stops clicking once an activation has been recorded, since the condition may be evaluated
    // many times.
    if (activations.arguments.empty()) desktop_->dunstctl({"action", "0"});
    return !activations.arguments.empty();
  }));
  EXPECT_EQ(activations.arguments, std::vector<std::string>{""});
}

// Another client on the bus forges the server's signal: it must not count.
TEST_F(NotificationsDbusTest, OnlyTheServerCanActivateAndOnlyOurToasts) {
  Activations activations;
  auto shown = backend_.show_toast(toast("Falso"), activations.handler());
  ASSERT_NE(shown, nullptr);
  // A second connection has its own unique name on the bus, so the sender is the one thing that
  // tells its signals from the server's.
  QDBusConnection intruder = desktop_->connect();
  // The test does not know which id the server gave the toast, so it forges the signal for each id
  // from 0 to 63.
  for (uint id = 0; id < 64; ++id) {
    auto forged = QDBusMessage::createSignal("/org/freedesktop/Notifications",
                                             "org.freedesktop.Notifications", "ActionInvoked");
    // "apri" is a key this toast really has, so a forgery that got through would be recorded as
    // "apri" and not be mistaken for the real "dopo".
    forged << id << QStringLiteral("apri");
    ASSERT_TRUE(intruder.send(forged));
  }
  // The real click comes after the forged ones; only it arrives.
  ASSERT_TRUE(desktop_->choose_action("Falso", "dopo"));
  ASSERT_TRUE(wait_for([&] { return !activations.arguments.empty(); }));
  EXPECT_EQ(activations.arguments, std::vector<std::string>{"dopo"});
}

TEST_F(NotificationsDbusTest, ReleasedToastNoLongerActivates) {
  Activations released_activations;
  auto released = backend_.show_toast(toast("Vecchio"), released_activations.handler());
  ASSERT_NE(released, nullptr);
  // Drops only the handle: the server must still be showing the toast, because its button is
  // chosen below.
  released.reset();
  Activations kept_activations;
  auto kept = backend_.show_toast(toast("Nuovo"), kept_activations.handler());
  ASSERT_NE(kept, nullptr);

  // The released toast is clicked first. Once the later click on "Nuovo" has arrived, a signal for
  // "Vecchio" would have arrived too, so the empty list at the end is not just a matter of waiting
  // too little.
  ASSERT_TRUE(desktop_->choose_action("Vecchio", "apri"));
  ASSERT_TRUE(desktop_->choose_action("Nuovo", "apri"));
  ASSERT_TRUE(wait_for([&] { return !kept_activations.arguments.empty(); }));
  EXPECT_TRUE(released_activations.arguments.empty());
}

TEST_F(NotificationsDbusTest, PlainNotificationHasNoActionsAndNoSound) {
  EXPECT_TRUE(backend_.show_plain("Semplice", "a < b"));
  const QString notify = desktop_->notify_call("Semplice");
  // The empty array rules out even the "default" action, so a click on the body has nothing to
  // report. The "<" goes out unescaped.
  EXPECT_TRUE(notify.contains(
      R"(string "Semplice" string "a < b" array [ ] array [ dict entry( string "desktop-entry")"))
      << notify.toStdString();
  EXPECT_FALSE(notify.contains("sound")) << notify.toStdString();
}

// Do not disturb is the member's choice to the server: the notification is
// handed over all the same, and the server keeps or hides it.
TEST_F(NotificationsDbusTest, DoNotDisturbIsNotBusyAndTheServerGetsTheToast) {
  // The pause stays on the shared server after this test; SetUp lifts it before the next one.
  ASSERT_TRUE(desktop_->dunstctl({"set-paused", "true"}));
  EXPECT_FALSE(backend_.is_busy());
  Activations ignored;
  auto shown = backend_.show_toast(toast("In pausa"), ignored.handler());
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(desktop_->notify_call("In pausa").contains("member=Notify"));
}

TEST_F(NotificationsDbusTest, BusyIsTheFullScreenCheckAlone) {
  for (const bool full_screen : {false, true}) {
    // Builds its own backend because the fixture's has no full-screen check passed in. The answer
    // must follow the function both ways.
    FreedesktopNotifications backend(desktop_->connect(), [full_screen] { return full_screen; });
    EXPECT_EQ(backend.is_busy(), full_screen);
  }
}

// Not a fixture test, because it needs a bus of its own on which no notification server runs.
TEST(NotificationsWithoutServerTest, EverythingFailsQuietly) {
  NotificationDesktop bare(/*with_server=*/false);
  ASSERT_EQ(bare.error(), QString());
  FreedesktopNotifications backend(bare.connect());
  Activations activations;
  // The first try finds nobody; from then on nothing more is sent.
  auto first = backend.show_toast(toast("Nessuno"), activations.handler());
  // The first attempt may return before the missing server is known, so its result is not checked.
  // This waits until a call reports failure, and from there show_toast must return null at once.
  EXPECT_TRUE(wait_for([&] { return !backend.show_plain("Nessuno", "x"); }));
  EXPECT_EQ(backend.show_toast(toast("Nessuno"), activations.handler()), nullptr);
  EXPECT_FALSE(backend.is_busy());
  EXPECT_TRUE(activations.arguments.empty());

  // There is no socket at this path, so the connection never exists and the very first call must
  // fail, with no waiting.
  FreedesktopNotifications unconnected(QDBusConnection::connectToBus(
      QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("ardesia-test-nobus")));
  EXPECT_EQ(unconnected.show_toast(toast("Nessuno"), activations.handler()), nullptr);
  EXPECT_FALSE(unconnected.show_plain("Nessuno", "x"));
  EXPECT_FALSE(unconnected.is_busy());
  // Qt keeps named connections in a process-wide table, so the name is given back here.
  QDBusConnection::disconnectFromBus(QStringLiteral("ardesia-test-nobus"));
}

}  // namespace
}  // namespace ardesia::platform
