#pragma once

#include <cstdint>

#include "preferenze/preferenze.h"

namespace ardesia::notifiche {

// Whether the quiet period chosen by `silenzio` covers the local hour (0..23).
// Only indexes 1, 2 and 3 select a period.
bool in_quiet_hours(std::uint8_t silenzio, int local_hour);

// A toast may sound when sounds are on and the hour is not a quiet one.
bool sound_allowed(const preferenze::Preferenze& preferenze, int local_hour);

}  // namespace ardesia::notifiche
