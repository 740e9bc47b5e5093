#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace ardesia {

// Paths meet text only through these two. Our text is UTF-8 everywhere; on
// Windows a path is UTF-16, and path::string() would go through the ANSI code
// page and mangle a folder like "C:\Users\Niccolò".
std::filesystem::path path_from_utf8(std::string_view text);
std::string utf8_from_path(const std::filesystem::path& path);

}  // namespace ardesia
