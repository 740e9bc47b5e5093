#pragma once

#include <chrono>
#include <string_view>

#include "base/launch_handover.h"

namespace ardesia {

// How a process's claim to be its user's one instance ended.
enum class InstanceRole {
  Primary,      // this process is the one instance
  HandedOver,   // the running instance has the launch: exit with status 0
  Unreachable,  // an instance holds the lock but took nothing
};

// The lock the one instance holds for its whole run. Only a dead holder frees
// it without unlocking.
class InstanceLock {
 public:
  virtual ~InstanceLock() = default;
  // Takes the lock if it is free, without waiting.
  virtual bool try_lock() = 0;
  virtual void unlock() = 0;
};

// The claim, the same on every system: hand this launch's `frame` to the
// running instance, else take `lock` and become the instance. An instance
// still starting (the lock taken, nobody listening yet) or exiting (listening,
// but going away) is waited for until the deadline. Two processes that claim
// together end with exactly one Primary; a lock whose holder died is taken over.
InstanceRole claim_instance(std::string_view frame, std::chrono::steady_clock::time_point deadline,
                            const HandoverAttempt& attempt, InstanceLock& lock);

}  // namespace ardesia
