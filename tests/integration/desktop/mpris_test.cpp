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
#include <vector>

#include "aggiornamenti/wait_for.h"
#include "fakes/fake_clock.h"
#include "notifiche/notification_desktop.h"
#include "platform/linux/mpris_linux.h"

namespace ardesia::platform {
namespace {

using testing::NotificationDesktop;
using testing::wait_for;

const QString kName = QStringLiteral("org.mpris.MediaPlayer2.ardesia");
const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");

// Records the player's PropertiesChanged and Seeked signals.
class PropertiesListener : public QObject {
  Q_OBJECT

 public:
  QStringList statuses;
  QStringList titles;
  std::vector<QStringList> names;  // the properties each signal carried
  std::vector<double> volumes;
  std::vector<qlonglong> seeked;

 public Q_SLOTS:
  void on_changed(const QString& interface, const QVariantMap& changed, const QStringList&) {
    if (interface != kPlayer) return;
    statuses << changed.value("PlaybackStatus").toString();
    titles << qdbus_cast<QVariantMap>(changed.value("Metadata")).value("xesam:title").toString();
    names.push_back(changed.keys());
    if (changed.contains("Volume")) volumes.push_back(changed.value("Volume").toDouble());
  }
  void on_seeked(qlonglong position) { seeked.push_back(position); }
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
  qlonglong position() { return property(kPlayer, QStringLiteral("Position")).toLongLong(); }
  // Sets a property as a panel's volume slider does; true on a reply.
  bool set(const QString& interface, const QString& name, const QVariant& value) {
    return call(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"),
                {interface, name, QVariant::fromValue(QDBusVariant(value))})
               .type() == QDBusMessage::ReplyMessage;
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
        .set_volume = [this](double volume) { volumes_.push_back(volume); },
    }));
  }

  // Listens on a connection of its own, as a panel does.
  void listen(PropertiesListener& listener) {
    listener_bus_ = desktop_.connect();
    ASSERT_TRUE(listener_bus_.connect(kName, kPath, "org.freedesktop.DBus.Properties",
                                      "PropertiesChanged", &listener,
                                      SLOT(on_changed(QString, QVariantMap, QStringList))));
    ASSERT_TRUE(listener_bus_.connect(kName, kPath, kPlayer, "Seeked", &listener,
                                      SLOT(on_seeked(qlonglong))));
  }

  testing::FakeClock clock_;
  NotificationDesktop desktop_{/*with_server=*/false};
  MprisPlayer player_{clock_, desktop_.connect()};
  QDBusConnection listener_bus_{QString()};
  std::vector<double> volumes_;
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

TEST_F(MprisTest, ListenersHearOfEachChangeAndOnlyOfWhatChanged) {
  PropertiesListener listener;
  listen(listener);
  player_.show({"Brano", "Autore", "", true, 200, 10, 0.5});
  ASSERT_TRUE(wait_for([&] { return listener.statuses.size() == 1; }));
  player_.show({"Brano", "Autore", "", true, 200, 10, 0.5});  // no change, no signal
  player_.show({"Brano", "Autore", "", true, 200, 11, 0.5});  // the position alone: none
  player_.show({"Brano", "Autore", "", false, 200, 11, 0.5});
  player_.show({"Brano", "Autore", "", false, 200, 11, 0.8});
  player_.show({"Altro", "Autore", "", false, 180, 0, 0.8});
  ASSERT_TRUE(wait_for([&] { return listener.statuses.size() == 4; }));
  EXPECT_EQ(listener.statuses, (QStringList{"Playing", "Paused", "", ""}));
  EXPECT_EQ(listener.titles, (QStringList{"Brano", "", "", "Altro"}));
  const std::vector<QStringList> names{
      {"Metadata", "PlaybackStatus", "Volume"}, {"PlaybackStatus"}, {"Volume"}, {"Metadata"}};
  EXPECT_EQ(listener.names, names);
  EXPECT_EQ(listener.volumes, (std::vector<double>{0.5, 0.8}));
  EXPECT_TRUE(listener.seeked.empty());
}

// The site reports where its player is about once a second; between reports
// the position runs on by the clock while playing.
TEST_F(MprisTest, PositionRunsOnFromTheLastReportWhilePlaying) {
  struct Case {
    const char* name;
    ports::MediaTrack track;
    std::int64_t later_ms;
    qlonglong position;
  };
  const Case cases[] = {
      {"playing", {"Brano", "", "", true, 200, 50}, 1'500, 51'500'000},
      {"paused", {"Brano", "", "", false, 200, 50}, 5'000, 50'000'000},
      {"at the end", {"Brano", "", "", true, 200, 199}, 5'000, 200'000'000},
      {"no length", {"Brano", "", "", true, 0, 0}, 5'000, 0},
      {"new track", {"Altro", "", "", true, 180, 0.25}, 250, 500'000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    player_.show(c.track);
    clock_.advance(c.later_ms);
    EXPECT_EQ(client_.position(), c.position);
  }
}

TEST_F(MprisTest, JumpsAreSeekedAndTheSteadyRunIsNot) {
  PropertiesListener listener;
  listen(listener);
  struct Step {
    std::int64_t after_ms;  // since the previous report
    double position;
    bool playing;
    const char* title;
  };
  const Step steps[] = {
      {0, 10, true, "Brano"},        // a new track: no jump
      {1'000, 11, true, "Brano"},    // as the clock says
      {1'000, 12.8, true, "Brano"},  // within the report's rounding and delay
      {1'000, 90, true, "Brano"},    // forward: Seeked
      {1'000, 88, true, "Brano"},    // back by three seconds: Seeked
      {1'000, 89, false, "Brano"},   // paused where it stood
      {9'000, 89, true, "Brano"},    // played again where it was paused
      {1'000, 30, false, "Brano"},   // moved and paused: Seeked
      {1'000, 0, true, "Altro"},     // the next track starts: no jump
      {1'000, 1, true, "Altro"},    {1'000, 150, true, "Altro"},  // Seeked, the last signal
  };
  for (const auto& step : steps) {
    clock_.advance(step.after_ms);
    player_.show({step.title, "", "", step.playing, 200, step.position, 0.5});
  }
  // Signals from one sender arrive in order: the last one closes the list.
  ASSERT_TRUE(wait_for([&] { return listener.seeked.size() >= 4; }));
  EXPECT_EQ(listener.seeked,
            (std::vector<qlonglong>{90'000'000, 88'000'000, 30'000'000, 150'000'000}));
}

TEST_F(MprisTest, VolumeIsReadFromTheSiteAndWrittenToIt) {
  player_.show({"Brano", "Autore", "", true, 200, 0, 0.4});
  EXPECT_EQ(client_.property(kPlayer, "Volume").toDouble(), 0.4);
  for (const double volume : {0.7, 1.5, -0.2, 0.0}) {
    EXPECT_TRUE(client_.set(kPlayer, "Volume", volume)) << volume;
  }
  // Handed on as given (the site's volume routine clamps it); the property
  // changes when the site reports its new volume.
  EXPECT_EQ(volumes_, (std::vector<double>{0.7, 1.5, -0.2, 0.0}));
  EXPECT_EQ(client_.property(kPlayer, "Volume").toDouble(), 0.4);
  player_.show({"Brano", "Autore", "", true, 200, 0, 0.7});
  EXPECT_EQ(client_.property(kPlayer, "Volume").toDouble(), 0.7);
}

// Clients read what the player offers from its introspection data.
TEST_F(MprisTest, IntrospectionOffersTheVolumeAndTheSeekedSignal) {
  const QDBusMessage reply =
      client_.call(QStringLiteral("org.freedesktop.DBus.Introspectable"), "Introspect");
  ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage);
  const QString xml = reply.arguments().value(0).toString();
  EXPECT_TRUE(xml.contains(R"(<property name="Volume" type="d" access="readwrite"/>)"))
      << xml.toStdString();
  EXPECT_TRUE(xml.contains(R"(<property name="Position" type="x" access="read"/>)"));
  EXPECT_TRUE(xml.contains(R"(<signal name="Seeked">)"));
  EXPECT_TRUE(xml.contains(R"(<arg name="Position" type="x" direction="out"/>)"));
}

}  // namespace
}  // namespace ardesia::platform

#include "mpris_test.moc"
