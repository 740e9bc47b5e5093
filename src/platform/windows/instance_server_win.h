#pragma once

#include <windows.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "base/launch_message.h"
#include "platform/windows/pipe_io_win.h"
#include "platform/windows/pipe_owner_win.h"
#include "platform/windows/win_handles.h"
#include "ports/ui_thread.h"

namespace ardesia::platform {

// The running instance's end of its pipe (instance_handover_win.h is the
// other): one launch frame per connection, answered kLaunchAccepted or
// kLaunchRefused, served one connection after another on a thread of its own.
// Only the member's own processes on this machine can open the pipe (its
// access list names the member alone), and a client whose process does not
// run as the member is refused all the same, by its SID. A connection
// that has not delivered its frame within `client_limit` (silent, or too
// slow) is dropped, and a malformed or oversized frame refused, so the next
// launch is served.
class InstanceServer final {
 public:
  // Listens on `pipe` (a full pipe path) for `member`'s launches, if no one
  // else has the name. Each launch reaches `on_launch` through `ui`, never on
  // the pipe's thread.
  InstanceServer(const std::wstring& pipe, const UserSid& member, ports::UiThread& ui,
                 std::function<void(Launch)> on_launch,
                 std::chrono::milliseconds client_limit = kLaunchReadLimit);
  // Stops listening: the pending wait or transfer is cancelled and the thread
  // joined. Launches posted but not yet run are dropped.
  ~InstanceServer();
  InstanceServer(const InstanceServer&) = delete;
  InstanceServer& operator=(const InstanceServer&) = delete;

  // False when the pipe could not be made: another process has its name.
  bool listening() const { return thread_.joinable(); }

 private:
  // What the UI thread's tasks share with the server; they may outlive it.
  struct Delivery {
    explicit Delivery(std::function<void(Launch)> callback) : on_launch(std::move(callback)) {}
    const std::function<void(Launch)> on_launch;
    std::atomic<bool> open{true};
  };

  void serve();
  bool await_connection();
  void serve_connection(Deadline deadline);
  void answer(char byte, Deadline deadline);
  void deliver(Launch launch);

  const UserSid member_;
  ports::UiThread& ui_;
  const std::shared_ptr<Delivery> delivery_;
  const std::chrono::milliseconds client_limit_;
  const UniqueHandle stop_;
  const UniqueHandle connected_;
  UniqueHandle pipe_;
  std::thread thread_;
};

}  // namespace ardesia::platform
