#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ardesia::testing {

// A child process with its standard output on a pipe. Killed and reaped on
// destruction if it is still running. Every wait has a bound.
class ChildProcess {
 public:
  // `environment` entries replace or add to this process's environment.
  ChildProcess(const std::vector<std::string>& command,
               const std::map<std::string, std::string>& environment);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return pid_ > 0; }
  // The next line of output without its newline; nothing at the end of the
  // output or when `limit` passes first.
  std::optional<std::string> read_line(std::chrono::milliseconds limit);
  // The exit status; nothing when it was killed by a signal or outlived `limit`.
  std::optional<int> wait_exit(std::chrono::milliseconds limit);
  bool running();
  void kill_now();

 private:
  pid_t pid_ = -1;
  int output_fd_ = -1;
  std::string pending_;
  std::optional<int> status_;
  bool reaped_ = false;
};

}  // namespace ardesia::testing
