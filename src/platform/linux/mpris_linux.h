#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <cstdint>

#include "ports/clock.h"
#include "ports/media_controls.h"

namespace ardesia::platform {

// The site's player as an MPRIS player on the session bus, so that media keys
// and the panel's player work: org.mpris.MediaPlayer2.ardesia.
// https://specifications.freedesktop.org/mpris-spec/latest/
// The position runs on from the site's last report while it plays, by the
// monotonic clock; a report that puts it elsewhere is a jump (Seeked).
// UI thread only.
class MprisPlayer final : public QObject, public ports::MediaControls {
  Q_OBJECT

 public:
  explicit MprisPlayer(const ports::Clock& clock,
                       QDBusConnection bus = QDBusConnection::sessionBus(),
                       QObject* parent = nullptr);
  ~MprisPlayer() override;

  bool start(ports::MediaControlRequests requests) override;
  void show(const ports::MediaTrack& track) override;

  const ports::MediaControlRequests& requests() const { return requests_; }
  const ports::MediaTrack& track() const { return track_; }
  // Seconds into the track now: the last report's, plus the time since it
  // while playing, within the track's length; 0 while the length is unknown.
  double position_seconds() const;

 private:
  // The properties PropertiesChanged tells of, as they are now.
  QVariantMap announced_properties() const;
  void announce_changes(const QVariantMap& before);

  const ports::Clock& clock_;
  QDBusConnection bus_;
  ports::MediaControlRequests requests_;
  ports::MediaTrack track_;
  std::int64_t reported_at_ms_ = 0;
  bool registered_ = false;
};

// org.mpris.MediaPlayer2: who the player is.
class MprisRootAdaptor final : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
  Q_PROPERTY(bool CanQuit READ can_quit)
  Q_PROPERTY(bool CanRaise READ can_raise)
  Q_PROPERTY(bool HasTrackList READ has_track_list)
  Q_PROPERTY(QString Identity READ identity)
  Q_PROPERTY(QString DesktopEntry READ desktop_entry)
  Q_PROPERTY(QStringList SupportedUriSchemes READ supported)
  Q_PROPERTY(QStringList SupportedMimeTypes READ supported)

 public:
  explicit MprisRootAdaptor(MprisPlayer* player);

  bool can_quit() const { return false; }
  bool can_raise() const { return true; }
  bool has_track_list() const { return false; }
  QString identity() const { return QStringLiteral("Ardesia"); }
  QString desktop_entry() const { return QStringLiteral("it.ardesia.desktop"); }
  QStringList supported() const { return {}; }

 public Q_SLOTS:
  void Raise();
  void Quit() {}

 private:
  MprisPlayer* player_;
};

// org.mpris.MediaPlayer2.Player: play, pause and the volume go to the site's
// player; there is no seeking and no track list from here.
class MprisPlayerAdaptor final : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
  Q_PROPERTY(QString PlaybackStatus READ playback_status)
  Q_PROPERTY(double Rate READ rate)
  Q_PROPERTY(double MinimumRate READ rate)
  Q_PROPERTY(double MaximumRate READ rate)
  Q_PROPERTY(QVariantMap Metadata READ metadata)
  Q_PROPERTY(qlonglong Position READ position)
  Q_PROPERTY(double Volume READ volume WRITE set_volume)
  Q_PROPERTY(bool CanGoNext READ cannot)
  Q_PROPERTY(bool CanGoPrevious READ cannot)
  Q_PROPERTY(bool CanPlay READ can)
  Q_PROPERTY(bool CanPause READ can)
  Q_PROPERTY(bool CanSeek READ cannot)
  Q_PROPERTY(bool CanControl READ can)

 public:
  explicit MprisPlayerAdaptor(MprisPlayer* player);

  QString playback_status() const;
  double rate() const { return 1.0; }
  QVariantMap metadata() const;
  qlonglong position() const;
  double volume() const { return player_->track().volume; }
  void set_volume(double volume);
  bool can() const { return true; }
  bool cannot() const { return false; }

 public Q_SLOTS:
  void PlayPause();
  void Play();
  void Pause();
  void Stop();
  void Next() {}
  void Previous() {}
  void Seek(qlonglong) {}

 Q_SIGNALS:
  void Seeked(qlonglong Position);

 private:
  MprisPlayer* player_;
};

}  // namespace ardesia::platform
