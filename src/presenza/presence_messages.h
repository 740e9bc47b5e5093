#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace ardesia::presenza {

// The page the member is on, exactly as the site reported it.
struct PageReport {
  std::string title;
  std::string path;
};

// Start and end of the playing track, Unix time in whole seconds.
struct TrackTimes {
  std::int64_t start = 0;
  std::int64_t end = 0;
};

struct MusicReport {
  std::string title;
  std::string artist;
  std::string cover_url;
  bool playing = false;
  // Absent when the track's duration is unknown.
  std::optional<TrackTimes> times;
};

// Sent right after the member turned the Discord presence off.
struct ClearRequest {};

using PresenceMessage = std::variant<PageReport, MusicReport, ClearRequest>;

}  // namespace ardesia::presenza
