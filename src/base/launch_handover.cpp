#include "base/launch_handover.h"

#include <algorithm>

namespace ardesia {

std::optional<int> settle_launch_early(std::vector<std::string> arguments,
                                       const HandoverAttempt& attempt) {
  if (std::find(arguments.begin(), arguments.end(), "--diagnostica") != arguments.end()) {
    return std::nullopt;
  }
  const std::string frame = encode_launch(launch_here(std::move(arguments)));
  switch (attempt(frame, std::chrono::steady_clock::now() + kHandoverPatience)) {
    case Handover::Accepted:
    case Handover::Unanswered:  // it waits in the instance's channel
      return 0;
    case Handover::Refused:
      return 1;
    case Handover::NoServer:
    case Handover::Dropped:  // the instance is going away
      break;
  }
  return std::nullopt;
}

}  // namespace ardesia
