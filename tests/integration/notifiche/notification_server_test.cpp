// The Linux notification backend against a notification server of our own on
// a private session bus: a server that stalls, refuses, restarts or offers
// little must never hold up the UI thread nor lose a click.
#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusMetaType>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "aggiornamenti/wait_for.h"
#include "fake_notification_server.h"
#include "notification_desktop.h"
#include "platform/linux/notifications_linux.h"

namespace ardesia::platform {
namespace {

using namespace std::chrono_literals;
using testing::FakeNotificationServer;
using testing::NotificationDesktop;
using testing::wait_for;

const QStringList kEveryCapability{"actions", "body", "body-markup"};

ports::Toast toast(const std::string& title) {
  ports::Toast toast;
  toast.title = title;
  toast.body = "a & b";
  toast.sound = ports::ToastSound::IM;
  toast.actions = {{"Apri", "apri"}, {"Tra un'ora", "dopo"}};
  return toast;
}

// Counts the clicks that reached one toast's handler.
struct Clicks {
  std::vector<std::string> arguments;
  ports::ToastActivation handler() {
    return [this](const std::string& received) { arguments.push_back(received); };
  }
};

class NotificationServerTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(desktop_.error(), QString()); }

  std::unique_ptr<FakeNotificationServer> start_server(
      const QStringList& capabilities = kEveryCapability) {
    auto server = std::make_unique<FakeNotificationServer>(desktop_.connect(), capabilities);
    EXPECT_TRUE(server->start());
    return server;
  }

  std::unique_ptr<FreedesktopNotifications> backend(std::chrono::milliseconds call_timeout,
                                                    std::chrono::milliseconds gone_for) {
    FreedesktopNotifications::Settings settings;
    settings.call_timeout = call_timeout;
    settings.gone_for = gone_for;
    return std::make_unique<FreedesktopNotifications>(desktop_.connect(),
                                                      FreedesktopNotifications::BusyCheck(),
                                                      settings);
  }

  NotificationDesktop desktop_{/*with_server=*/false};
};

// The server runs on this very thread: a backend that waited for it would
// wait in vain and come back empty-handed.
TEST_F(NotificationServerTest, AStallingServerNeverHoldsTheCaller) {
  auto server = start_server();
  server->set_mode(FakeNotificationServer::Mode::Stall);
  FreedesktopNotifications notifications(desktop_.connect());
  std::vector<std::unique_ptr<ports::ShownToast>> shown;
  std::vector<Clicks> clicks(5);
  for (auto& toast_clicks : clicks) {
    shown.push_back(notifications.show_toast(toast("Lento"), toast_clicks.handler()));
    ASSERT_NE(shown.back(), nullptr);
  }
  ASSERT_TRUE(wait_for([&] { return server->count("GetCapabilities") == 1; }));
  EXPECT_EQ(server->count("Notify"), 0);

  server->set_mode(FakeNotificationServer::Mode::Answer);
  server->answer_held();
  // Each toast is sent once, and the capabilities were asked once.
  ASSERT_TRUE(wait_for([&] { return server->count("Notify") == 5; }));
  ASSERT_TRUE(server->invoke(5, "dopo"));
  ASSERT_TRUE(wait_for([&] { return !clicks[4].arguments.empty(); }));
  EXPECT_EQ(clicks[4].arguments, std::vector<std::string>{"dopo"});
  EXPECT_EQ(server->count("GetCapabilities"), 1);
  EXPECT_EQ(server->calls().size(), 6u);
}

TEST_F(NotificationServerTest, ATimeoutCountsTheServerGoneForAWhile) {
  auto server = start_server();
  server->set_mode(FakeNotificationServer::Mode::Stall);
  const auto backend_under_test = backend(/*call_timeout=*/200ms, /*gone_for=*/1s);
  auto& notifications = *backend_under_test;
  ASSERT_TRUE(notifications.show_plain("Prima", "x"));
  ASSERT_TRUE(wait_for([&] { return !notifications.show_plain("In attesa", "x"); }));
  Clicks clicks;
  EXPECT_EQ(notifications.show_toast(toast("Perso"), clicks.handler()), nullptr);
  // While it counts as gone nothing more reaches it.
  EXPECT_EQ(server->calls().size(), 1u);

  server->set_mode(FakeNotificationServer::Mode::Answer);
  // Once the while is over the server is tried again; one notification goes.
  bool sent = false;
  ASSERT_TRUE(wait_for([&] { return sent || (sent = notifications.show_plain("Dopo", "x")); }));
  ASSERT_TRUE(wait_for([&] { return server->count("Notify") == 1; }));
  EXPECT_EQ(server->last_notify().value(3).toString(), QStringLiteral("Dopo"));
}

TEST_F(NotificationServerTest, ARefusedToastFallsBackToThePlainForm) {
  auto server = start_server();
  server->set_mode(FakeNotificationServer::Mode::Refuse);
  FreedesktopNotifications notifications(desktop_.connect());
  Clicks clicks;
  auto shown = notifications.show_toast(toast("Rifiutata"), clicks.handler());
  ASSERT_NE(shown, nullptr);
  ASSERT_TRUE(wait_for([&] { return server->count("Notify") == 2; }));
  const QVariantList plain = server->last_notify();
  EXPECT_EQ(plain.value(3).toString(), QStringLiteral("Rifiutata"));
  EXPECT_TRUE(plain.value(5).toStringList().isEmpty());
  EXPECT_FALSE(qdbus_cast<QVariantMap>(plain.value(6)).contains("sound-name"));
}

TEST_F(NotificationServerTest, TheServersCapabilitiesAreHonoured) {
  struct Case {
    const char* name;
    QStringList capabilities;
    QString body;
    QStringList actions;
  };
  const Case cases[] = {
      {"everything", kEveryCapability, "a &amp; b",
       {"default", "", "apri", "Apri", "dopo", "Tra un'ora"}},
      {"plain body, no actions", {"body"}, "a & b", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto server = start_server(c.capabilities);
    FreedesktopNotifications notifications(desktop_.connect());
    Clicks clicks;
    auto shown = notifications.show_toast(toast(c.name), clicks.handler());
    ASSERT_TRUE(wait_for([&] { return server->count("Notify") == 1; }));
    const QVariantList notify = server->last_notify();
    EXPECT_EQ(notify.value(2).toString(), QStringLiteral("it.ardesia.desktop"));
    EXPECT_EQ(notify.value(4).toString(), c.body);
    EXPECT_EQ(notify.value(5).toStringList(), c.actions);
  }
}

// A restarted server numbers from 1 again: neither may the old toast answer
// for the new one, nor may releasing it silence the new one.
TEST_F(NotificationServerTest, AServerRestartForgetsTheOldToasts) {
  FreedesktopNotifications notifications(desktop_.connect());
  auto first_server = start_server();
  Clicks old_clicks;
  auto old_toast = notifications.show_toast(toast("Vecchio"), old_clicks.handler());
  ASSERT_TRUE(wait_for([&] { return first_server->count("Notify") == 1; }));
  ASSERT_TRUE(first_server->invoke(1, "apri"));
  ASSERT_TRUE(wait_for([&] { return old_clicks.arguments.size() == 1; }));

  first_server.reset();
  auto second_server = start_server();
  ASSERT_TRUE(second_server->invoke(1, "apri"));
  Clicks new_clicks;
  auto new_toast = notifications.show_toast(toast("Nuovo"), new_clicks.handler());
  ASSERT_TRUE(wait_for([&] { return second_server->count("Notify") == 1; }));
  old_toast.reset();
  // The signal goes after the reply, so by then the new toast is known.
  ASSERT_TRUE(second_server->invoke(1, "dopo"));
  ASSERT_TRUE(wait_for([&] { return !new_clicks.arguments.empty(); }));
  EXPECT_EQ(new_clicks.arguments, std::vector<std::string>{"dopo"});
  EXPECT_EQ(old_clicks.arguments, std::vector<std::string>{"apri"});
}

}  // namespace
}  // namespace ardesia::platform
