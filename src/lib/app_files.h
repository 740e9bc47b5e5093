#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "shell/paths.h"

namespace ardesia {

// Small files in the app data folder. Errors never escape: a read that fails
// gives nullopt, a write that fails gives false.
std::optional<std::filesystem::path> app_file(const shell::Paths& paths, const char* name);

// Reads the whole file; nullopt when missing, unreadable or not valid UTF-8.
std::optional<std::string> read_utf8_file(const std::filesystem::path& file);

// Replaces the file's content, creating the folder first. The bytes go to a
// temporary file in the same folder that is then renamed over the old one, so
// a crash mid-write never leaves a truncated file.
bool write_file_atomically(const std::filesystem::path& file, const std::string& content);

bool is_valid_utf8(std::string_view text);

// The first `count` Unicode scalar values of valid UTF-8 text.
std::string first_chars(std::string_view text, std::size_t count);

}  // namespace ardesia
