#pragma once

#include <filesystem>
#include <optional>

namespace ardesia::platform {

// $XDG_RUNTIME_DIR when it is usable as the member's private folder: an
// absolute path to a real folder the member owns, closed to everyone else.
std::optional<std::filesystem::path> private_runtime_dir();

// The same test on any folder.
bool is_private_folder(const std::filesystem::path& dir);

}  // namespace ardesia::platform
