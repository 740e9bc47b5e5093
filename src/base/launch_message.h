#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ardesia {

// What a later launch hands to the running instance.
struct Launch {
  std::vector<std::string> arguments;  // the program path first
  std::string working_dir;
};

// The wire form: a 4-byte big-endian length, then a UTF-8 JSON object
// {"arguments": [...], "working_dir": "..."}. At most kMaxLaunchBytes of JSON.
// The instance answers one byte, kLaunchAccepted or kLaunchRefused, and hangs up.
inline constexpr std::size_t kMaxLaunchBytes = 64 * 1024;
inline constexpr char kLaunchAccepted = 'A';
inline constexpr char kLaunchRefused = 'R';
// The instance drops a connection that has not delivered its whole frame in
// this time, and serves the next.
inline constexpr std::chrono::milliseconds kLaunchReadLimit{3000};

std::string encode_launch(const Launch& launch);
std::optional<Launch> decode_launch(std::string_view json);
// The JSON's length from a frame's first four bytes.
std::size_t launch_length(std::string_view header);

// The instance's reading of one connection, the same in every shell: what the
// bytes received so far come to. Either `missing` more bytes are needed, or
// (missing 0) the verdict: the launch, or nothing when the frame is refused
// (a length of 0 or over kMaxLaunchBytes, JSON that is no launch, or bytes
// after the frame). A server reads at most `missing` bytes at a time and
// refuses the launch if more are waiting once it is whole.
struct LaunchReading {
  std::size_t missing = 0;
  std::optional<Launch> launch;
};
LaunchReading read_launch_frame(std::string_view received);

// How one attempt to hand a launch over ended.
enum class Handover {
  NoServer,    // nobody listens
  Accepted,    // the instance took it
  Refused,     // the instance (or an impostor) turned it down
  Dropped,     // the connection closed before an answer: the instance is going away
  Unanswered,  // written, no answer in time: it sits in the instance's socket
};

// This process's launch with the given arguments: the working directory is added.
Launch launch_here(std::vector<std::string> arguments);

}  // namespace ardesia
