#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"
#include "presenza/presence_messages.h"

namespace ardesia::presenza {

// The fixed values an activity is built from.
struct PresenceSettings {
  std::string discord_app_id;
  std::string site_origin;
  std::string invite_link;
  std::string product_name = "Ardesia";
};

// The worker's record of a playing track, already cut to Discord's limits.
struct CurrentMusic {
  std::string title;
  std::string artist;
  std::optional<std::string> cover_url;
  std::optional<TrackTimes> times;
};

// The page as Discord shows it: the first piece of the title that is not the
// product name, or "Home"; "Sul sito" for private pages.
std::string page_name(std::string_view title, std::string_view path, std::string_view product_name);

// A cover is shown only from an https URL of 8 to 249 bytes.
bool cover_acceptable(std::string_view url);

// The track to show for a music report; nullopt unless it is playing with a
// non-blank title.
std::optional<CurrentMusic> current_music_from(const MusicReport& report);

// The "activity" object of SET_ACTIVITY: the page, or the track when one is
// playing. `presence_start` is the Unix second the presence started.
Json build_activity(const PresenceSettings& settings, const PageReport& page,
                    const std::optional<CurrentMusic>& music, std::int64_t presence_start);

}  // namespace ardesia::presenza
