#include "platform/linux/appimage_linux.h"

#include <algorithm>
#include <cstdlib>

namespace ardesia::platform {

std::optional<std::filesystem::path> appimage_of(const char* appimage, const char* appdir,
                                                 const std::filesystem::path& executable) {
  if (appimage == nullptr || *appimage == '\0' || appdir == nullptr || *appdir == '\0') {
    return std::nullopt;
  }
  if (!std::filesystem::path(appdir).is_absolute()) return std::nullopt;
  std::error_code error;
  auto mount = std::filesystem::weakly_canonical(appdir, error);
  if (error) return std::nullopt;
  if (!mount.has_filename()) mount = mount.parent_path();  // "/tmp/.mount_x/"
  const auto program = std::filesystem::weakly_canonical(executable, error);
  if (error) return std::nullopt;
  // Inside means every part of the mount's path leads the program's path.
  const auto [mount_end, program_at] =
      std::mismatch(mount.begin(), mount.end(), program.begin(), program.end());
  const bool inside = mount_end == mount.end() && program_at != program.end();
  if (!inside) return std::nullopt;
  return std::filesystem::path(appimage);
}

std::optional<std::filesystem::path> running_appimage() {
  std::error_code error;
  const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  return appimage_of(std::getenv("APPIMAGE"), std::getenv("APPDIR"), executable);
}

}  // namespace ardesia::platform
