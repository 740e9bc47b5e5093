// Reads and writes through a pipe within a deadline, over a real named pipe.
#include "platform/windows/pipe_io_win.h"

#include <gtest/gtest.h>

#include <array>

#include "launch_pipe_server.h"
#include "platform/windows/win_handles.h"
#include "win_test_support.h"

namespace ardesia::platform {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A read that nothing answers gives up at its deadline and never before it,
// whatever fraction of a millisecond the deadline falls on: the caller tells
// a silent instance from one that went away by that.
TEST(PipeIo, AReadNobodyAnswersGivesUpOnlyAtItsDeadline) {
  const std::wstring name = testing::unique_pipe_path();
  testing::LaunchPipeServer server(name, testing::LaunchPipeServer::Reply::Silent);
  const UniqueHandle client(CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                        OPEN_EXISTING, kPipeClientFlags, nullptr));
  ASSERT_TRUE(client.valid());
  for (const auto fraction : {0us, 100us, 500us, 900us}) {
    const auto deadline = Clock::now() + 30ms + fraction;
    std::array<std::uint8_t, 1> byte{};
    EXPECT_FALSE(read_all(client.get(), byte, deadline)) << fraction.count();
    EXPECT_GE(Clock::now(), deadline) << fraction.count();
  }
}

// A wait of INFINITE would never end: a deadline that far ahead is one just short of it.
TEST(PipeIo, MillisecondsLeftEndAtTheDeadlineAndNeverMeanForever) {
  EXPECT_EQ(milliseconds_left(Clock::now() - 1ms), 0u);
  EXPECT_EQ(milliseconds_left(Clock::now() - 1h), 0u);
  EXPECT_EQ(milliseconds_left(Clock::now() + 2000h), INFINITE - 1);
}

}  // namespace
}  // namespace ardesia::platform
