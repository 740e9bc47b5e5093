#include "base/instance_claim.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace ardesia {
namespace {

using Clock = std::chrono::steady_clock;

// A lock that answers as scripted, one answer per try; free once the script ends.
class ScriptedLock final : public InstanceLock {
 public:
  explicit ScriptedLock(std::deque<bool> answers) : answers_(std::move(answers)) {}
  bool try_lock() override {
    ++tries;
    bool free = true;
    if (!answers_.empty()) {
      free = answers_.front();
      answers_.pop_front();
    }
    held = held || free;
    return free;
  }
  void unlock() override { held = false; }

  int tries = 0;
  bool held = false;

 private:
  std::deque<bool> answers_;
};

struct Case {
  const char* what;
  std::vector<Handover> attempts;  // what the instance's channel answers, in turn
  std::deque<bool> lock;           // whether the lock is free, try after try
  InstanceRole role;
  bool holds_lock;
};

TEST(InstanceClaim, EndsAsTheRunningInstanceAndTheLockDecide) {
  using enum Handover;
  const Case cases[] = {
      {"an instance takes the launch", {Accepted}, {}, InstanceRole::HandedOver, false},
      {"written, no answer yet: it waits in the channel",
       {Unanswered},
       {},
       InstanceRole::HandedOver,
       false},
      {"an instance refuses it", {Refused}, {}, InstanceRole::Unreachable, false},
      {"nobody there: this one is the instance",
       {NoServer, NoServer},
       {true},
       InstanceRole::Primary,
       true},
      {"an instance going away, its lock then free",
       {Dropped, Dropped},
       {true},
       InstanceRole::Primary,
       true},
      {"still starting: lock taken, nobody listening, then it listens",
       {NoServer, NoServer, NoServer, Accepted},
       {false, false, false},
       InstanceRole::HandedOver,
       false},
      {"exiting: it drops the launch, then lets the lock go",
       {Dropped, Dropped, NoServer, NoServer},
       {false, false, true},
       InstanceRole::Primary,
       true},
      {"lock taken, yet an instance answers: its lock was lost",
       {NoServer, Accepted},
       {true},
       InstanceRole::HandedOver,
       false},
      {"lock taken, an instance answers too late to take it",
       {NoServer, Unanswered},
       {true},
       InstanceRole::HandedOver,
       false},
      {"lock taken, yet an instance refuses",
       {NoServer, Refused},
       {true},
       InstanceRole::Unreachable,
       false},
  };
  const std::string frame = encode_launch({{"ardesia", "ardesia://forum/1"}, "C:\\"});
  for (const auto& c : cases) {
    ScriptedLock lock(c.lock);
    std::size_t attempted = 0;
    const auto role = claim_instance(
        frame, Clock::now() + std::chrono::seconds(10),
        [&](std::string_view sent, Clock::time_point) {
          EXPECT_EQ(sent, frame) << c.what;
          // Past the script: an instance that stays away.
          const Handover answer = attempted < c.attempts.size() ? c.attempts[attempted] : NoServer;
          ++attempted;
          return answer;
        },
        lock);
    EXPECT_EQ(role, c.role) << c.what;
    EXPECT_EQ(lock.held, c.holds_lock) << c.what;
    EXPECT_EQ(attempted, c.attempts.size()) << c.what;
  }
}

TEST(InstanceClaim, ALockHeldByAnInstanceThatNeverListensIsUnreachableAtTheDeadline) {
  ScriptedLock lock(std::deque<bool>(1000, false));
  const auto deadline = Clock::now() + std::chrono::milliseconds(100);
  Clock::time_point last_deadline;
  const auto role = claim_instance(
      "frame", deadline,
      [&](std::string_view, Clock::time_point until) {
        last_deadline = until;
        return Handover::NoServer;
      },
      lock);
  EXPECT_EQ(role, InstanceRole::Unreachable);
  EXPECT_GE(Clock::now(), deadline);
  EXPECT_FALSE(lock.held);
  // Every attempt is bounded by the claim's own deadline; it kept trying.
  EXPECT_EQ(last_deadline, deadline);
  EXPECT_GT(lock.tries, 1);
}

}  // namespace
}  // namespace ardesia
