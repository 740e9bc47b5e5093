// The MPRIS player on a private session bus, driven by a client as a panel
// or the media keys' daemon would.
#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDBusVariant>

#include <map>
#include <string>

#include "aggiornamenti/wait_for.h"
#include "notifiche/notification_desktop.h"
#include "platform/linux/mpris_linux.h"

namespace ardesia::platform {
namespace {

using testing::NotificationDesktop;
using testing::wait_for;

const QString kName = QStringLiteral("org.mpris.MediaPlayer2.ardesia");
const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");

// Records the player's PropertiesChanged signals.
class PropertiesListener : public QObject {
  Q_OBJECT

 public:
  QStringList statuses;
  QStringList titles;

 public Q_SLOTS:
  void on_changed(const QString& interface, const QVariantMap& changed, const QStringList&) {
    if (interface != kPlayer) return;
    statuses << changed.value("PlaybackStatus").toString();
    titles << qdbus_cast<QVariantMap>(changed.value("Metadata")).value("xesam:title").toString();
  }
};

// The player runs on this thread, so every call waits in the event loop.
class MprisClient {
 public:
  explicit MprisClient(QDBusConnection bus) : bus_(std::move(bus)) {}

  // The reply, or an error message when there was none in time.
  QDBusMessage call(const QString& interface, const QString& method,
                    const QVariantList& arguments = {}) {
    auto message = QDBusMessage::createMethodCall(kName, kPath, interface, method);
    message.setArguments(arguments);
    QDBusPendingCall pending = bus_.asyncCall(message, 10'000);
    wait_for([&] { return pending.isFinished(); });
    return pending.isFinished() ? pending.reply() : QDBusMessage();
  }
  QVariant property(const QString& interface, const QString& name) {
    const QDBusMessage reply = call(QStringLiteral("org.freedesktop.DBus.Properties"),
                                    QStringLiteral("Get"), {interface, name});
    if (reply.type() != QDBusMessage::ReplyMessage) return {};
    return reply.arguments().value(0).value<QDBusVariant>().variant();
  }
  QVariantMap metadata() {
    return qdbus_cast<QVariantMap>(property(kPlayer, QStringLiteral("Metadata")));
  }

 private:
  QDBusConnection bus_;
};

class MprisTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(desktop_.error(), QString());
    ASSERT_TRUE(player_.start({
        .play_pause = [this] { ++requested_["play_pause"]; },
        .play = [this] { ++requested_["play"]; },
        .pause = [this] { ++requested_["pause"]; },
        .raise = [this] { ++requested_["raise"]; },
    }));
  }

  NotificationDesktop desktop_{/*with_server=*/false};
  MprisPlayer player_{desktop_.connect()};
  MprisClient client_{desktop_.connect()};
  std::map<std::string, int> requested_;
};

TEST_F(MprisTest, EachMethodReachesItsRequest) {
  struct Case {
    QString interface;
    QString method;
    std::string request;
  };
  const Case cases[] = {
      {kPlayer, "PlayPause", "play_pause"},
      {kPlayer, "Play", "play"},
      {kPlayer, "Pause", "pause"},
      {kPlayer, "Stop", "pause"},
      {"org.mpris.MediaPlayer2", "Raise", "raise"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method.toStdString());
    const auto before = requested_;
    EXPECT_EQ(client_.call(c.interface, c.method).type(), QDBusMessage::ReplyMessage);
    auto expected = before;
    ++expected[c.request];
    EXPECT_EQ(requested_, expected);
  }
}

TEST_F(MprisTest, MetadataAndStatusFollowTheSitesPlayer) {
  EXPECT_EQ(client_.property(kPlayer, "PlaybackStatus").toString(), "Stopped");
  player_.show({"Brano", "Autore", "https://cdn.example/c.png", true, 200.5});
  EXPECT_EQ(client_.property(kPlayer, "PlaybackStatus").toString(), "Playing");
  const QVariantMap metadata = client_.metadata();
  EXPECT_EQ(metadata.value("xesam:title").toString(), "Brano");
  EXPECT_EQ(metadata.value("xesam:artist").toStringList(), QStringList{"Autore"});
  EXPECT_EQ(metadata.value("mpris:artUrl").toString(), "https://cdn.example/c.png");
  EXPECT_EQ(metadata.value("mpris:length").toLongLong(), 200'500'000);
  EXPECT_TRUE(metadata.contains("mpris:trackid"));

  player_.show({"Brano", "Autore", "https://cdn.example/c.png", false, 200.5});
  EXPECT_EQ(client_.property(kPlayer, "PlaybackStatus").toString(), "Paused");
  EXPECT_EQ(client_.property("org.mpris.MediaPlayer2", "Identity").toString(), "Ardesia");
  EXPECT_EQ(client_.property("org.mpris.MediaPlayer2", "DesktopEntry").toString(),
            "it.ardesia.desktop");
}

TEST_F(MprisTest, ListenersHearOfEachChange) {
  QDBusConnection bus = desktop_.connect();
  PropertiesListener listener;
  ASSERT_TRUE(bus.connect(kName, kPath, "org.freedesktop.DBus.Properties", "PropertiesChanged",
                          &listener, SLOT(on_changed(QString, QVariantMap, QStringList))));
  player_.show({"Brano", "Autore", "", true, 0});
  ASSERT_TRUE(wait_for([&] { return listener.statuses.size() == 1; }));
  player_.show({"Brano", "Autore", "", true, 0});  // no change, no signal
  player_.show({"Brano", "Autore", "", false, 0});
  ASSERT_TRUE(wait_for([&] { return listener.statuses.size() == 2; }));
  EXPECT_EQ(listener.statuses, (QStringList{"Playing", "Paused"}));
  EXPECT_EQ(listener.titles, (QStringList{"Brano", "Brano"}));
}

}  // namespace
}  // namespace ardesia::platform

#include "mpris_test.moc"
