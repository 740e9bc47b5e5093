#include "platform/linux/mpris_linux.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <cmath>

namespace ardesia::platform {
namespace {

const QString kBusName = QStringLiteral("org.mpris.MediaPlayer2.ardesia");
const QString kObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
// The site plays one track at a time; MPRIS wants an id for it all the same.
const QString kTrackId = QStringLiteral("/it/ardesia/desktop/traccia");

void run(const std::function<void()>& request) {
  if (request) request();
}

}  // namespace

MprisPlayer::MprisPlayer(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)) {
  new MprisRootAdaptor(this);
  new MprisPlayerAdaptor(this);
}

MprisPlayer::~MprisPlayer() {
  if (!registered_) return;
  bus_.unregisterService(kBusName);
  bus_.unregisterObject(kObjectPath);
}

bool MprisPlayer::start(ports::MediaControlRequests requests) {
  requests_ = std::move(requests);
  if (registered_) return true;
  if (!bus_.isConnected() || !bus_.registerObject(kObjectPath, this)) return false;
  if (!bus_.registerService(kBusName)) {
    bus_.unregisterObject(kObjectPath);
    return false;
  }
  registered_ = true;
  return true;
}

void MprisPlayer::show(const ports::MediaTrack& track) {
  if (track == track_) return;
  track_ = track;
  if (!registered_) return;
  // Listeners learn of changes from this signal; MPRIS properties are not
  // polled.
  const auto* adaptor = findChild<MprisPlayerAdaptor*>();
  QDBusMessage changed = QDBusMessage::createSignal(
      kObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
      QStringLiteral("PropertiesChanged"));
  changed << kPlayerInterface
          << QVariantMap{{QStringLiteral("PlaybackStatus"), adaptor->playback_status()},
                         {QStringLiteral("Metadata"), adaptor->metadata()}}
          << QStringList();
  bus_.send(changed);
}

MprisRootAdaptor::MprisRootAdaptor(MprisPlayer* player)
    : QDBusAbstractAdaptor(player), player_(player) {}

void MprisRootAdaptor::Raise() { run(player_->requests().raise); }

MprisPlayerAdaptor::MprisPlayerAdaptor(MprisPlayer* player)
    : QDBusAbstractAdaptor(player), player_(player) {}

QString MprisPlayerAdaptor::playback_status() const {
  const auto& track = player_->track();
  if (track.playing) return QStringLiteral("Playing");
  return track.title.empty() ? QStringLiteral("Stopped") : QStringLiteral("Paused");
}

QVariantMap MprisPlayerAdaptor::metadata() const {
  const auto& track = player_->track();
  QVariantMap metadata{{QStringLiteral("mpris:trackid"),
                        QVariant::fromValue(QDBusObjectPath(kTrackId))}};
  if (!track.title.empty())
    metadata.insert(QStringLiteral("xesam:title"), QString::fromStdString(track.title));
  if (!track.artist.empty()) {
    metadata.insert(QStringLiteral("xesam:artist"),
                    QStringList{QString::fromStdString(track.artist)});
  }
  if (!track.cover_url.empty())
    metadata.insert(QStringLiteral("mpris:artUrl"), QString::fromStdString(track.cover_url));
  if (track.duration_seconds > 0) {
    metadata.insert(QStringLiteral("mpris:length"),
                    static_cast<qlonglong>(std::llround(track.duration_seconds * 1e6)));
  }
  return metadata;
}

void MprisPlayerAdaptor::PlayPause() { run(player_->requests().play_pause); }
void MprisPlayerAdaptor::Play() { run(player_->requests().play); }
void MprisPlayerAdaptor::Pause() { run(player_->requests().pause); }
void MprisPlayerAdaptor::Stop() { run(player_->requests().pause); }

}  // namespace ardesia::platform
