#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "base/launch_message.h"
#include "platform/linux/unix_socket.h"

namespace ardesia::platform {

// Where the instance of `identifier` for this user keeps its lock and its
// socket in `folder`; the user id in the names keeps users apart even in a
// shared folder.
struct InstanceFiles {
  std::filesystem::path lock;
  std::filesystem::path socket;
};
InstanceFiles instance_files(const std::filesystem::path& folder, const std::string& identifier);

// One attempt to hand a launch frame to the instance listening at `socket`,
// with no Qt, so that a later launch can end before the program is loaded.
Handover hand_over_to_socket(const std::filesystem::path& socket, std::string_view frame,
                             Deadline deadline);

}  // namespace ardesia::platform
