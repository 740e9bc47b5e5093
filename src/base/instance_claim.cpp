#include "base/instance_claim.h"

#include <thread>

namespace ardesia {
namespace {

constexpr auto kRetryPause = std::chrono::milliseconds(20);

}  // namespace

InstanceRole claim_instance(std::string_view frame, std::chrono::steady_clock::time_point deadline,
                            const HandoverAttempt& attempt, InstanceLock& lock) {
  for (;;) {
    switch (attempt(frame, deadline)) {
      case Handover::Accepted:
      case Handover::Unanswered:  // it waits in the instance's channel
        return InstanceRole::HandedOver;
      case Handover::Refused:
        return InstanceRole::Unreachable;
      case Handover::NoServer:
      case Handover::Dropped:  // the instance is going away
        break;
    }
    if (lock.try_lock()) {
      // A server that still answers belongs to an instance whose lock was
      // lost (a lock file removed by hand, or its holder misjudged as gone).
      switch (attempt(frame, deadline)) {
        case Handover::Accepted:
        case Handover::Unanswered:
          lock.unlock();
          return InstanceRole::HandedOver;
        case Handover::Refused:
          lock.unlock();
          return InstanceRole::Unreachable;
        case Handover::NoServer:
        case Handover::Dropped:
          return InstanceRole::Primary;
      }
    }
    if (std::chrono::steady_clock::now() >= deadline) return InstanceRole::Unreachable;
    std::this_thread::sleep_for(kRetryPause);
  }
}

}  // namespace ardesia
