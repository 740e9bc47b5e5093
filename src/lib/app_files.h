#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "ports/paths.h"

namespace ardesia {

// Small files in the app data folder. Errors never escape: a read that fails
// gives nullopt, a write that fails gives false.
std::optional<std::filesystem::path> app_file(const ports::Paths& paths, const char* name);

// Every file of the app data folder is far smaller than this; a larger one is
// not ours and is not read.
inline constexpr std::size_t kMaxAppFileBytes = 64 * 1024;

// Reads the whole file; nullopt when missing, unreadable, not a regular file,
// larger than kMaxAppFileBytes or not valid UTF-8.
std::optional<std::string> read_utf8_file(const std::filesystem::path& file);

// Replaces the file's content in one step, for the member alone (see
// write_private_file), creating the folder first.
bool write_file_atomically(const std::filesystem::path& file, const std::string& content);

// At start: the app data folder made (for the member alone) and the
// temporary files of writes a crash interrupted removed.
void prepare_app_data_folder(const ports::Paths& paths);

bool is_valid_utf8(std::string_view text);

// The text with every byte that is not part of a well-formed UTF-8 sequence
// replaced by U+FFFD.
std::string repair_utf8(std::string_view text);

// The first `count` Unicode scalar values of valid UTF-8 text.
std::string first_chars(std::string_view text, std::size_t count);

}  // namespace ardesia
