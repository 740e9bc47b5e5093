#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace ardesia::win32 {

// The member's download folder, as Explorer shows it.
std::optional<std::filesystem::path> downloads_folder();

// Where WebView2 keeps the member's web data (cookies, storage, cache):
// %LOCALAPPDATA%\<identifier>\WebView2. Local, not roaming, and never
// beside the program, whose folder is replaced by every update.
std::optional<std::filesystem::path> web_data_folder(const std::string& identifier);

}  // namespace ardesia::win32
