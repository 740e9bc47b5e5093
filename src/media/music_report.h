#pragma once

#include <cstdint>

#include "media/stato_musica.h"
#include "presenza/presence_messages.h"

namespace ardesia::media {

// Seconds as a signed 64-bit count, truncated toward zero and saturated at
// the type's limits (a huge duration must not wrap around).
std::int64_t saturating_seconds(double seconds);

// What the presence worker is told about `stato`. The track started
// durata × avanzamento seconds before `wall_ms` and ends durata seconds after
// its start; without a duration there are no times. A clock before 1970
// counts as 0.
presenza::MusicReport music_report_for(const StatoMusica& stato, std::int64_t wall_ms);

}  // namespace ardesia::media
