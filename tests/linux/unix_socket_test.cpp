// Socket reads bounded by a deadline: they give up at it, never before.
#include "platform/linux/unix_socket.h"

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <array>

namespace ardesia::platform {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Under a millisecond left is still time to wait, not a deadline already passed.
TEST(UnixSocket, AReceiveThatGetsNothingEndsAtItsDeadlineNotBefore) {
  for (const std::chrono::microseconds patience : {300us, 900us, 1000us, 1500us, 30000us}) {
    std::array<int, 2> ends{};
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends.data()), 0);
    const UniqueFd mine(ends[0]);
    const UniqueFd quiet_peer(ends[1]);
    std::uint8_t byte = 0;
    const Deadline deadline = Clock::now() + patience;
    EXPECT_EQ(receive_all(mine.get(), std::span(&byte, 1), deadline), Received::Late);
    EXPECT_GE(Clock::now(), deadline) << patience.count() << " us";
  }
}

}  // namespace
}  // namespace ardesia::platform
