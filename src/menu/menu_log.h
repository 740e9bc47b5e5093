#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace ardesia {
class App;
}

namespace ardesia::menu {

inline constexpr const char* kMenuLogName = "ardesia-menu.log";
// Past this size the log starts afresh at the next line.
inline constexpr std::uintmax_t kMenuLogLimit = 200000;

// In a folder of the member's own: the runtime folder, else the app data
// folder (a fixed name in the shared temporary folder could be planted by
// another user). Nothing when neither is known.
std::optional<std::filesystem::path> menu_log_path(App& app);

// Appends "<wall ms> <message>\n" to the quick-menu log, a regular file only
// the member can read; failures drop the line.
void write_menu_log(App& app, const std::string& message);

// Shortest decimal form of a double that reads back the same, without exponent
// ("1843", "1843.5").
std::string shortest_decimal(double value);

}  // namespace ardesia::menu
