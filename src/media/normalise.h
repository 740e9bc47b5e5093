#pragma once

#include <optional>
#include <string>

#include "media/stato_musica.h"

namespace ardesia::media {

// The arguments of `media_state` as the page sent them.
struct ReportedMedia {
  std::string title;
  std::string artist;
  bool playing = false;
  std::string artwork;
  std::optional<double> volume;
  std::optional<double> seek;
  std::optional<double> duration;
};

inline constexpr std::size_t kMaxTextChars = 200;
inline constexpr std::size_t kMaxCoverBytes = 599;

// Cuts texts to 200 characters, keeps only https covers of 8..599 bytes,
// clamps volume and position to 0..1 and keeps positive durations. A value
// that is not finite counts as not reported, so it never reaches a window.
StatoMusica normalise_report(const ReportedMedia& reported);

}  // namespace ardesia::media
