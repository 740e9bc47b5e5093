#pragma once

#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/windows/win_handles.h"

namespace ardesia::testing {

// helpers/instance_claimant.cpp as a process of its own, its input and output
// through pipes. It ends with this object: its input closed, and stopped if it
// does not end by itself.
class ClaimantProcess {
 public:
  // A claimant of the instance of `identifier`, launched with `arguments`.
  // Started suspended: resume() lets it run, so that several start together.
  ClaimantProcess(const std::string& identifier, const std::vector<std::string>& arguments);
  ~ClaimantProcess();
  ClaimantProcess(const ClaimantProcess&) = delete;
  ClaimantProcess& operator=(const ClaimantProcess&) = delete;

  bool started() const { return process_.valid(); }
  DWORD id() const { return id_; }
  void resume() { ResumeThread(thread_.get()); }
  // Its next line of output; nothing once its output has ended or after `limit`.
  std::optional<std::string> read_line(std::chrono::milliseconds limit);
  void close_input() { input_.reset(); }
  // Its exit status; nothing when it is still running after `limit`.
  std::optional<DWORD> wait_exit(std::chrono::milliseconds limit);
  // Ends it at once, as a crash would.
  void kill();

 private:
  void read_output();

  platform::UniqueHandle input_;
  platform::UniqueHandle output_;
  platform::UniqueHandle process_;
  platform::UniqueHandle thread_;
  DWORD id_ = 0;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::string> lines_;
  bool output_ended_ = false;
  std::thread reader_;
};

}  // namespace ardesia::testing
