#include "platform/linux/mpris_linux.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <algorithm>
#include <cmath>

namespace ardesia::platform {
namespace {

const QString kBusName = QStringLiteral("org.mpris.MediaPlayer2.ardesia");
const QString kObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
// The site plays one track at a time; MPRIS wants an id for it all the same.
const QString kTrackId = QStringLiteral("/it/ardesia/desktop/traccia");

// The site reports about once a second, its position in thousandths of the
// track: closer than this to where the clock put it is no jump.
constexpr double kJumpSeconds = 2.0;
constexpr double kReportedFractionStep = 0.001;

void run(const std::function<void()>& request) {
  if (request) request();
}

qlonglong microseconds(double seconds) {
  return static_cast<qlonglong>(std::llround(seconds * 1e6));
}

bool same_track(const ports::MediaTrack& a, const ports::MediaTrack& b) {
  return a.title == b.title && a.artist == b.artist && a.duration_seconds == b.duration_seconds;
}

}  // namespace

MprisPlayer::MprisPlayer(const ports::Clock& clock, QDBusConnection bus, QObject* parent)
    : QObject(parent), clock_(clock), bus_(std::move(bus)) {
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

double MprisPlayer::position_seconds() const {
  // Without a length the site's position means nothing.
  if (track_.duration_seconds <= 0) return 0.0;
  double seconds = track_.position_seconds;
  if (track_.playing) seconds += static_cast<double>(clock_.monotonic_ms() - reported_at_ms_) / 1e3;
  return std::clamp(seconds, 0.0, track_.duration_seconds);
}

void MprisPlayer::show(const ports::MediaTrack& track) {
  if (track == track_) return;
  const QVariantMap before = announced_properties();
  const double tolerance = kJumpSeconds + kReportedFractionStep * track.duration_seconds;
  const bool jumped = same_track(track, track_) && track.duration_seconds > 0 &&
                      std::abs(track.position_seconds - position_seconds()) > tolerance;
  track_ = track;
  reported_at_ms_ = clock_.monotonic_ms();
  if (!registered_) return;
  announce_changes(before);
  if (jumped) Q_EMIT findChild<MprisPlayerAdaptor*>()->Seeked(microseconds(position_seconds()));
}

QVariantMap MprisPlayer::announced_properties() const {
  const auto* adaptor = findChild<MprisPlayerAdaptor*>();
  return {{QStringLiteral("PlaybackStatus"), adaptor->playback_status()},
          {QStringLiteral("Metadata"), adaptor->metadata()},
          {QStringLiteral("Volume"), adaptor->volume()}};
}

void MprisPlayer::announce_changes(const QVariantMap& before) {
  // Listeners learn of changes from this signal; MPRIS properties are not
  // polled. The position is not announced: listeners compute it, and hear
  // of jumps from Seeked.
  const QVariantMap now = announced_properties();
  QVariantMap changed;
  for (auto it = now.begin(); it != now.end(); ++it) {
    if (before.value(it.key()) != it.value()) changed.insert(it.key(), it.value());
  }
  if (changed.isEmpty()) return;
  QDBusMessage signal =
      QDBusMessage::createSignal(kObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                 QStringLiteral("PropertiesChanged"));
  signal << kPlayerInterface << changed << QStringList();
  bus_.send(signal);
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
  QVariantMap metadata{
      {QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(kTrackId))}};
  if (!track.title.empty())
    metadata.insert(QStringLiteral("xesam:title"), QString::fromStdString(track.title));
  if (!track.artist.empty()) {
    metadata.insert(QStringLiteral("xesam:artist"),
                    QStringList{QString::fromStdString(track.artist)});
  }
  if (!track.cover_url.empty())
    metadata.insert(QStringLiteral("mpris:artUrl"), QString::fromStdString(track.cover_url));
  if (track.duration_seconds > 0)
    metadata.insert(QStringLiteral("mpris:length"), microseconds(track.duration_seconds));
  return metadata;
}

qlonglong MprisPlayerAdaptor::position() const { return microseconds(player_->position_seconds()); }

void MprisPlayerAdaptor::set_volume(double volume) {
  if (const auto& request = player_->requests().set_volume) request(volume);
}

void MprisPlayerAdaptor::PlayPause() { run(player_->requests().play_pause); }
void MprisPlayerAdaptor::Play() { run(player_->requests().play); }
void MprisPlayerAdaptor::Pause() { run(player_->requests().pause); }
void MprisPlayerAdaptor::Stop() { run(player_->requests().pause); }

}  // namespace ardesia::platform
