#include "menu/menu_log.h"

#include <array>
#include <charconv>
#include <fstream>

#include "lib/app.h"

namespace ardesia::menu {

std::filesystem::path menu_log_path(App& app) { return app.ports.paths.temp_dir() / kMenuLogName; }

void write_menu_log(App& app, const std::string& message) {
  const std::filesystem::path path = menu_log_path(app);
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (!error && size > kMenuLogLimit) std::filesystem::remove(path, error);
  std::ofstream file(path, std::ios::binary | std::ios::app);
  if (!file) return;
  file << app.ports.clock.wall_ms() << ' ' << message << '\n';
}

std::string shortest_decimal(double value) {
  // Enough for the longest fixed-notation double (about 330 characters).
  std::array<char, 400> buffer{};
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
  return std::string(buffer.data(), result.ptr);
}

}  // namespace ardesia::menu
