#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "ports/paths.h"

namespace ardesia::platform {

// The roaming application-data folder joined with the identifier, the user's
// temporary folder and this program's file, all as Windows gives them (UTF-16).
class WindowsPaths final : public ports::Paths {
 public:
  explicit WindowsPaths(const std::string& identifier);

  std::optional<std::filesystem::path> app_data_dir() const override;
  // Empty when Windows cannot say (it falls back on the profile and its own
  // folder itself, so that does not happen in practice).
  std::filesystem::path temp_dir() const override;
  std::optional<std::filesystem::path> executable() const override;

 private:
  std::wstring identifier_;
};

// The calls behind the members above, with the length of the first buffer
// open (in UTF-16 units): the buffer grows until the answer fits.
constexpr unsigned kFirstPathBufferLength = 261;  // MAX_PATH and its NUL
std::optional<std::filesystem::path> module_file_path(
    unsigned first_length = kFirstPathBufferLength);
std::optional<std::filesystem::path> temp_folder_path(
    unsigned first_length = kFirstPathBufferLength);

}  // namespace ardesia::platform
