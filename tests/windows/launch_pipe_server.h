#pragma once

#include <windows.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/windows/win_handles.h"

namespace ardesia::testing {

// A running instance's pipe as Qt's local server makes it (byte mode,
// overlapped, no buffers of its own), serving one client after another on a
// thread. It reads a launch frame and answers as told; a client that hangs up
// before a whole frame is forgotten.
class LaunchPipeServer {
 public:
  enum class Reply {
    Accept,  // 'A', then waits for the client to hang up
    Refuse,  // 'R', likewise
    HangUp,  // closes the connection with no answer
    Silent,  // keeps the connection open and says nothing
  };

  // `pipe` is the full pipe path; `instances` how many clients it can hold at once.
  LaunchPipeServer(const std::wstring& pipe, Reply reply,
                   DWORD instances = PIPE_UNLIMITED_INSTANCES);
  ~LaunchPipeServer();
  LaunchPipeServer(const LaunchPipeServer&) = delete;
  LaunchPipeServer& operator=(const LaunchPipeServer&) = delete;

  // The first whole frame received (length header included), waiting up to
  // five seconds for it.
  std::optional<std::string> frame();

 private:
  void serve();
  // The pending operation on io_done_, or the stop (wait_for_pipe_io).
  bool wait_for(OVERLAPPED& overlapped, DWORD& done);
  bool read_exactly(char* bytes, DWORD count);
  void answer(char byte);

  const Reply reply_;
  platform::UniqueHandle pipe_;
  const platform::UniqueHandle stop_;
  const platform::UniqueHandle io_done_;
  std::thread thread_;

  std::mutex mutex_;
  std::condition_variable received_;
  std::optional<std::string> frame_;
};

}  // namespace ardesia::testing
