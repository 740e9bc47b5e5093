#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/instance_claim.h"
#include "base/launch_message.h"
#include "platform/windows/instance_lock_win.h"
#include "platform/windows/instance_names_win.h"
#include "platform/windows/instance_server_win.h"
#include "ports/ui_thread.h"

namespace ardesia::platform {

// One process per user and session, in plain Win32: the lock file and pipe
// named by instance_names_win.h, the launcher's own hand-over
// (instance_handover_win.h) and the server of instance_server_win.h. The
// first process holds the lock for its whole life; a later one hands it its
// launch and ends before any window exists.
class SingleInstance final {
 public:
  // The instance of `identifier` (the build's; a test's own keeps it apart)
  // for this process's user and session.
  explicit SingleInstance(std::string_view identifier);

  // Runs first, before the application exists (claim_instance), waiting up
  // to `patience` for an instance still starting or exiting. A process whose
  // user, session or temporary folder cannot be read has no instance to find
  // or be: Unreachable at once.
  InstanceRole claim(const Launch& self,
                     std::chrono::steady_clock::duration patience = kHandoverPatience);

  // Primary only, once the application exists: the server later launches
  // reach, delivering each through `ui`; nothing when it cannot listen. The
  // wiring ends it when the program is about to quit, so that a process
  // started by a restart waits for the lock instead of handing its launch to
  // this one; the lock goes with this object.
  std::unique_ptr<InstanceServer> listen(ports::UiThread& ui,
                                         std::function<void(Launch)> on_launch) const;

 private:
  std::optional<InstanceNames> names_;
  std::optional<InstanceLockFile> lock_;
};

}  // namespace ardesia::platform
