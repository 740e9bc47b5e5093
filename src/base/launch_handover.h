#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/launch_message.h"

namespace ardesia {

// One attempt to hand a launch frame to the running instance, over the
// system's own channel, given up at the deadline.
using HandoverAttempt =
    std::function<Handover(std::string_view frame, std::chrono::steady_clock::time_point deadline)>;

// As long as the program's own single-instance claim waits for an instance.
inline constexpr auto kHandoverPatience = std::chrono::seconds(10);

// What a launcher does before loading the program: the exit status when the
// running instance settled the launch with these arguments (the program path
// first); nothing when the program must decide (no instance, one going away,
// or the health report, which runs in the program beside a running app).
std::optional<int> settle_launch_early(std::vector<std::string> arguments,
                                       const HandoverAttempt& attempt);

}  // namespace ardesia
