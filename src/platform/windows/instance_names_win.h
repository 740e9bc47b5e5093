#pragma once

#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ardesia::platform {

// Where the one instance of a user in a session is found: the lock file it
// holds and the name of the pipe it listens on, in UTF-8. Pipe names are
// machine-wide, so both carry the user's SID and the session id: two users,
// or one user in two sessions (fast user switching, Remote Desktop), never
// meet.
struct InstanceNames {
  std::string lock_file;
  std::string server_name;  // the pipe's name, without "\\.\pipe\"
};

// The names for a user, session and lock folder.
InstanceNames instance_names_for(std::string_view identifier, std::string_view user_sid,
                                 DWORD session, const std::filesystem::path& lock_folder);

// The names for this process: its user, its session and the user's temporary
// folder. Nothing when the user, the session or the folder cannot be read.
std::optional<InstanceNames> instance_names(std::string_view identifier);

}  // namespace ardesia::platform
