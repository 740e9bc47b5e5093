#include "platform/linux/runtime_dir_linux.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace ardesia::platform {

bool is_private_folder(const std::filesystem::path& dir) {
  struct stat info {};
  return dir.is_absolute() && ::lstat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
         info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

std::optional<std::filesystem::path> private_runtime_dir() {
  const char* folder = std::getenv("XDG_RUNTIME_DIR");
  if (folder == nullptr || !is_private_folder(folder)) return std::nullopt;
  return std::filesystem::path(folder);
}

}  // namespace ardesia::platform
