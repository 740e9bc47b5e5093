#pragma once

#include <filesystem>
#include <optional>

namespace ardesia::platform {

// The AppImage this process runs from. $APPIMAGE is inherited by every
// program an AppImage starts (a launcher or terminal packaged that way), so it
// names this program only when the running executable lies inside the
// AppImage's mount, $APPDIR.
std::optional<std::filesystem::path> appimage_of(const char* appimage, const char* appdir,
                                                 const std::filesystem::path& executable);

// appimage_of with this process's environment and executable.
std::optional<std::filesystem::path> running_appimage();

}  // namespace ardesia::platform
