#include "base/launch_handover.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ardesia {
namespace {

using Clock = std::chrono::steady_clock;

TEST(LaunchHandover, EachOutcomeEndsTheLaunchOrLeavesItToTheProgram) {
  struct Case {
    Handover outcome;
    std::optional<int> status;
  };
  const Case cases[] = {
      {Handover::Accepted, 0},
      {Handover::Unanswered, 0},
      {Handover::Refused, 1},
      {Handover::NoServer, std::nullopt},
      {Handover::Dropped, std::nullopt},
  };
  for (const auto& [outcome, status] : cases) {
    const auto settled =
        settle_launch_early({"ardesia", "ardesia://forum/1"},
                            [outcome](std::string_view, Clock::time_point) { return outcome; });
    EXPECT_EQ(settled, status) << static_cast<int>(outcome);
  }
}

TEST(LaunchHandover, TheAttemptGetsThisLaunchsFrameAndTheProgramsPatience) {
  const std::vector<std::string> arguments = {"C:\\Programmi\\ardesia.exe", "ardesia://forum/città",
                                              "--nascosta"};
  std::string frame;
  Clock::time_point deadline;
  const auto before = Clock::now();
  settle_launch_early(arguments, [&](std::string_view sent, Clock::time_point until) {
    frame = sent;
    deadline = until;
    return Handover::Accepted;
  });
  EXPECT_EQ(frame, encode_launch(launch_here(arguments)));
  EXPECT_GE(deadline, before + kHandoverPatience);
  EXPECT_LE(deadline, Clock::now() + kHandoverPatience);
}

TEST(LaunchHandover, TheHealthReportIsNeverHandedOver) {
  bool attempted = false;
  const auto settled =
      settle_launch_early({"ardesia", "--diagnostica"}, [&](std::string_view, Clock::time_point) {
        attempted = true;
        return Handover::Accepted;
      });
  EXPECT_FALSE(settled);
  EXPECT_FALSE(attempted);
}

}  // namespace
}  // namespace ardesia
