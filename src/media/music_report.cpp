#include "media/music_report.h"

#include <cmath>
#include <limits>

namespace ardesia::media {

std::int64_t saturating_seconds(double seconds) {
  using Limits = std::numeric_limits<std::int64_t>;
  constexpr double kTwoTo63 = 9223372036854775808.0;
  if (std::isnan(seconds)) return 0;
  if (seconds >= kTwoTo63) return Limits::max();
  if (seconds < -kTwoTo63) return Limits::min();
  return static_cast<std::int64_t>(seconds);
}

presenza::MusicReport music_report_for(const StatoMusica& stato, std::int64_t wall_ms) {
  presenza::MusicReport report{stato.titolo, stato.artista, stato.copertina, stato.suona, {}};
  if (stato.durata > 0.0) {
    const double now = wall_ms > 0 ? static_cast<double>(wall_ms) / 1000.0 : 0.0;
    const double start = now - stato.durata * stato.avanzamento;
    report.times =
        presenza::TrackTimes{saturating_seconds(start), saturating_seconds(start + stato.durata)};
  }
  return report;
}

}  // namespace ardesia::media
