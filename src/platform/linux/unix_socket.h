#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <span>
#include <utility>

#include "base/deadline.h"

namespace ardesia::platform {

// Owns a file descriptor and closes it when reset or destroyed.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd() { reset(); }
  UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  void reset();

 private:
  int fd_ = -1;
};

// A stream connection to the Unix socket at `path`, only if the process
// listening there runs as this user. Connecting to a listener whose backlog is
// full gives up after `timeout`.
UniqueFd connect_to_own_user(const std::filesystem::path& path, std::chrono::milliseconds timeout);

// Sends every byte or fails at the deadline; a vanished peer is a failure, never SIGPIPE.
bool send_all(int fd, std::span<const std::uint8_t> bytes, Deadline deadline);

enum class Received { All, Closed, Late, Failed };
// Fills the whole buffer, unless the peer closes first or the deadline passes.
Received receive_all(int fd, std::span<std::uint8_t> buffer, Deadline deadline);

}  // namespace ardesia::platform
