#pragma once

#include <functional>
#include <string>

namespace ardesia::ports {

// What the desktop's media controls show about the site's player.
struct MediaTrack {
  std::string title;
  std::string artist;
  std::string cover_url;  // empty or https
  bool playing = false;
  double duration_seconds = 0.0;  // 0 when unknown
  double position_seconds = 0.0;  // where the site's player is, as it reported
  double volume = 0.0;            // 0..1
  bool operator==(const MediaTrack&) const = default;
};

// The desktop's requests from its media keys and panels. Run on the UI thread.
struct MediaControlRequests {
  std::function<void()> play_pause;
  std::function<void()> play;
  std::function<void()> pause;
  std::function<void()> raise;
  // The site's player takes a new volume (any number: the receiver clamps it
  // and ignores what is not finite).
  std::function<void(double)> set_volume;
};

// The desktop's own media controls (media keys, the panel's player), where
// the desktop has them. UI thread only.
class MediaControls {
 public:
  virtual ~MediaControls() = default;
  // Offers the controls to the desktop and starts handing on its requests;
  // false when the desktop has no such thing.
  virtual bool start(MediaControlRequests requests) = 0;
  // The player's state has changed.
  virtual void show(const MediaTrack& track) = 0;
};

}  // namespace ardesia::ports
