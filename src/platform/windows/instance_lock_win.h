#pragma once

#include <filesystem>

#include "base/instance_claim.h"
#include "platform/windows/win_handles.h"

namespace ardesia::platform {

// The one instance's lock: its lock file, held open with no sharing, so that
// a second open fails while the holder lives. The system closes a process's
// handles when it ends, crashed or not: a dead holder never keeps the lock,
// and there is no stale lock to judge. The file goes with the handle.
//
// Not a named mutex: a mutex belongs to the thread that took it (abandoned
// when that thread ends, while its process goes on) and is taken again by
// that same thread, so two claims on one thread would both win; and a
// session's object names are open to every user in the session, where the
// member's temporary folder is the member's alone.
class InstanceLockFile final : public InstanceLock {
 public:
  explicit InstanceLockFile(std::filesystem::path file) : file_(std::move(file)) {}

  bool try_lock() override;
  void unlock() override { held_.reset(); }

 private:
  std::filesystem::path file_;
  UniqueHandle held_;
};

}  // namespace ardesia::platform
