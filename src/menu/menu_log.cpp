#include "menu/menu_log.h"

#include <array>
#include <charconv>

#include "lib/app.h"
#include "base/private_files.h"

namespace ardesia::menu {

std::optional<std::filesystem::path> menu_log_path(App& app) {
  auto folder = app.ports.paths.runtime_dir();
  if (!folder) folder = app.ports.paths.app_data_dir();
  if (!folder) return std::nullopt;
  return *folder / kMenuLogName;
}

void write_menu_log(App& app, const std::string& message) {
  const auto path = menu_log_path(app);
  if (!path) return;
  append_private_log(*path, std::to_string(app.ports.clock.wall_ms()) + ' ' + message + '\n',
                     kMenuLogLimit);
}

std::string shortest_decimal(double value) {
  // Enough for the longest fixed-notation double (about 330 characters).
  std::array<char, 400> buffer{};
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
  return std::string(buffer.data(), result.ptr);
}

}  // namespace ardesia::menu
