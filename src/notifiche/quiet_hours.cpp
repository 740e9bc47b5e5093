#include "notifiche/quiet_hours.h"

namespace ardesia::notifiche {

bool in_quiet_hours(std::uint8_t silenzio, int local_hour) {
  if (silenzio < 1 || silenzio >= preferenze::kQuietHours.size()) return false;
  const auto& period = preferenze::kQuietHours[silenzio];
  if (period.start_hour > period.end_hour) {
    return local_hour >= period.start_hour || local_hour < period.end_hour;
  }
  return period.start_hour <= local_hour && local_hour < period.end_hour;
}

bool sound_allowed(const preferenze::Preferenze& preferenze, int local_hour) {
  return preferenze.suoni && !in_quiet_hours(preferenze.silenzio, local_hour);
}

}  // namespace ardesia::notifiche
