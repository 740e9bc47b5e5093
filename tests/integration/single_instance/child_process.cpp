/*
 * Starts a program with posix_spawn, with its standard output on a pipe, and follows it by polling
 * against deadlines on the steady clock. Output is gathered in a buffer and handed out line by
 * line. The exit is collected once and remembered in a flag, which the waiting, running and
 * killing methods all check so that a collected process id is not used again.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <thread>

extern char** environ;

namespace ardesia::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Goes through a map so that a change replaces the inherited value instead of adding a second
// entry for the same name.
std::vector<std::string> merged_environment(const std::map<std::string, std::string>& changes) {
  std::map<std::string, std::string> all;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text(*entry);
    const auto equals = text.find('=');
    if (equals != std::string::npos) all[text.substr(0, equals)] = text.substr(equals + 1);
  }
  for (const auto& [key, value] : changes) all[key] = value;
  std::vector<std::string> result;
  for (const auto& [key, value] : all) result.push_back(key + "=" + value);
  return result;
}

// The result points into `texts`, which must outlive it unchanged. The closing null marks the end
// of the list for posix_spawn.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> result;
  for (auto& text : texts) result.push_back(text.data());
  result.push_back(nullptr);
  return result;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& command,
                           const std::map<std::string, std::string>& environment) {
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) return;
  std::vector<std::string> arguments = command;
  std::vector<std::string> variables = merged_environment(environment);
  auto argv = pointers(arguments);
  auto envp = pointers(variables);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
  // No PATH search takes place, so the command's first entry must be a usable path.
  if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's write end closed, reading reports the end of output once the child's side is
  // closed too.
  close(pipe_fds[1]);
  output_fd_ = pipe_fds[0];
}

ChildProcess::~ChildProcess() {
  if (running()) kill_now();
  if (output_fd_ >= 0) close(output_fd_);
}

std::optional<std::string> ChildProcess::read_line(std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  for (;;) {
    if (const auto newline = pending_.find('\n'); newline != std::string::npos) {
      std::string line = pending_.substr(0, newline);
      pending_.erase(0, newline + 1);
      return line;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0 || output_fd_ < 0) return std::nullopt;
    pollfd watch{output_fd_, POLLIN, 0};
    // After a timeout or an interruption the loop goes round again, and the deadline check above
    // decides.
    if (poll(&watch, 1, static_cast<int>(left)) <= 0) continue;
    char buffer[4096];
    const ssize_t got = read(output_fd_, buffer, sizeof buffer);
    if (got <= 0) return std::nullopt;
    pending_.append(buffer, static_cast<std::size_t>(got));
  }
}

std::optional<int> ChildProcess::wait_exit(std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  while (!reaped_ && pid_ > 0) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      reaped_ = true;
      if (WIFEXITED(status)) status_ = WEXITSTATUS(status);
      break;
    }
    // Checked after waitpid, so a limit of 0 still looks once.
    if (Clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return status_;
}

bool ChildProcess::running() {
  if (pid_ <= 0 || reaped_) return false;
  // A child killed by a signal has no exit status, so the flag is needed to tell it from one still
  // running.
  return !wait_exit(std::chrono::milliseconds(0)).has_value() && !reaped_;
}

void ChildProcess::kill_now() {
  if (pid_ <= 0 || reaped_) return;
  ::kill(pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
  reaped_ = true;
}

}  // namespace ardesia::testing
