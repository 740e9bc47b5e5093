#include "media/normalise.h"

#include <algorithm>
#include <cmath>

#include "base/url.h"
#include "lib/app_files.h"

namespace ardesia::media {
namespace {

std::optional<double> finite(std::optional<double> value) {
  if (value && std::isfinite(*value)) return value;
  return std::nullopt;
}

// Adding 0.0 turns a clamped -0.0 into 0.0, so "-0" is never written out.
double unit_fraction(std::optional<double> value) {
  const auto reported = finite(value);
  return reported ? std::clamp(*reported, 0.0, 1.0) + 0.0 : 0.0;
}

double seconds(std::optional<double> value) {
  const auto reported = finite(value);
  return reported && *reported > 0.0 ? *reported : 0.0;
}

// Passed on as the engine reads it (a backslash is a slash to it), so that
// the mini player, the presence and the desktop's media controls all name the
// address the page meant, and no reader takes another host from it.
std::string cover(const std::string& artwork) {
  if (!artwork.starts_with("https://") || artwork.size() > kMaxCoverBytes) return {};
  const auto url = parse_url(artwork);
  if (!url) return {};
  std::string read = strict_text(*url);
  return read.size() <= kMaxCoverBytes ? read : std::string();
}

}  // namespace

StatoMusica normalise_report(const ReportedMedia& reported) {
  return StatoMusica{
      .titolo = first_chars(reported.title, kMaxTextChars),
      .artista = first_chars(reported.artist, kMaxTextChars),
      .suona = reported.playing,
      .copertina = cover(reported.artwork),
      .volume = unit_fraction(reported.volume),
      .avanzamento = unit_fraction(reported.seek),
      .durata = seconds(reported.duration),
  };
}

}  // namespace ardesia::media
