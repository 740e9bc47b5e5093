#pragma once

#include <cstdint>

namespace ardesia {
class App;
}

namespace ardesia::aggiornamenti {

inline constexpr std::int64_t kFirstUpdateCheckMs = 20'000;
inline constexpr std::int64_t kUpdateCheckIntervalMs = 21'600'000;  // 6 hours
inline constexpr std::int64_t kFirstStoreCheckMs = 15'000;
inline constexpr std::int64_t kStoreCheckIntervalMs = 10'800'000;  // 3 hours

// The last step of setup: the Store check in the Store edition, the update
// schedule in the direct-download edition.
void start_update_services(App& app);

// Update check (not manual) 20 s from now, then every 6 hours.
void start_update_schedule(App& app);

// Asks the Store for a newer version 15 s from now, then 3 hours after each answer.
void start_store_check(App& app);

}  // namespace ardesia::aggiornamenti
