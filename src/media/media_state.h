#pragma once

#include <functional>
#include <mutex>
#include <optional>

#include "media/stato_musica.h"

namespace ardesia {
class App;
}

namespace ardesia::media {

// The last reported music state behind the media state lock. The lock is
// taken before the preferences' and the presence worker's locks, never after.
class MediaState {
 public:
  // Replaces the stored record unless it equals `next`; returns whether it
  // did. When the title or the play state changed (or nothing was stored),
  // `presence_due` runs with the new record while the lock is still held.
  bool store(const StatoMusica& next, const std::function<void(const StatoMusica&)>& presence_due);
  // A copy of the stored record, or the default record before any report.
  StatoMusica read() const;

  // Hands the new play state to the taskbar play button, on the UI thread.
  // Filled by the taskbar at setup; left empty, play states go nowhere.
  std::function<void(bool suona)> show_play_state;

 private:
  mutable std::mutex mutex_;
  std::optional<StatoMusica> stored_;  // absent until the first report
};

// `media_state` once the arguments are normalised: stores `next`; on a change
// tells the presence worker when due (discord flag on), sends "ar-musica" to
// the mini player and posts the play state (taskbar) and the track (the
// desktop's media controls) to the UI thread.
void accept_report(App& app, const StatoMusica& next);

// Asks the site's player in the main window to play or pause.
void media_toggle(App& app);

// Asks the site's player to change volume; non-finite values are ignored,
// others clamped to 0..1.
void set_site_volume(App& app, double volume);

}  // namespace ardesia::media
