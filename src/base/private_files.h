#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The app's own small files, kept from other users of the machine and whole
// across crashes. Written once per system (private_files_unix.cpp,
// private_files_win.cpp); on Windows the per-user profile folder already keeps
// other users out, so only the whole-file rules apply there.
namespace ardesia {

// Creates the folder and its missing parents; a folder this call creates is
// for the member alone (0700). False when it cannot be made or is not a folder.
bool make_private_folder(const std::filesystem::path& dir);

// Replaces the file's content in one step: a new file for the member alone
// (0600) in the same folder, flushed to the disk, closed, renamed over the old
// one, and the folder flushed, so that after a crash or power loss the file
// holds either the old or the new text. The folder is made first.
bool write_private_file(const std::filesystem::path& file, std::string_view content);

// The content of a regular file (never a FIFO, device or folder, which could
// block or never end), or nullopt when it is missing, unreadable, not a
// regular file or longer than `max_bytes`.
std::optional<std::string> read_regular_file(const std::filesystem::path& file,
                                             std::size_t max_bytes);

// Appends `line` to a log only the member can read: never through a symbolic
// link, only to a regular file the member owns, created 0600. Past `limit`
// bytes the log starts afresh. False when the line was dropped.
bool append_private_log(const std::filesystem::path& file, std::string_view line,
                        std::uintmax_t limit);

}  // namespace ardesia
