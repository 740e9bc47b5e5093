#include "platform/linux/instance_socket_linux.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <span>

namespace ardesia::platform {

InstanceFiles instance_files(const std::filesystem::path& folder, const std::string& identifier) {
  const std::string stem = identifier + "-" + std::to_string(::getuid());
  return {folder / (stem + ".lock"), folder / (stem + ".sock")};
}

Handover hand_over_to_socket(const std::filesystem::path& socket, std::string_view frame,
                             Deadline deadline) {
  const auto patience = std::max(std::chrono::milliseconds(1),
                                 milliseconds_left(deadline, std::chrono::steady_clock::now()));
  const UniqueFd connection = connect_to_own_user(socket, patience);
  if (!connection.valid()) return Handover::NoServer;
  const std::span bytes(reinterpret_cast<const std::uint8_t*>(frame.data()), frame.size());
  if (!send_all(connection.get(), bytes, deadline)) {
    // Still open at the deadline: the frame waits in the instance's socket.
    return std::chrono::steady_clock::now() >= deadline ? Handover::Unanswered : Handover::Dropped;
  }
  std::uint8_t answer = 0;
  switch (receive_all(connection.get(), std::span(&answer, 1), deadline)) {
    case Received::All:
      return answer == kLaunchAccepted ? Handover::Accepted : Handover::Refused;
    case Received::Late:
      return Handover::Unanswered;
    case Received::Closed:
    case Received::Failed:
      break;
  }
  return Handover::Dropped;
}

}  // namespace ardesia::platform
