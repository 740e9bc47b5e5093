#include "platform/win32/clock_win32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <limits>
#include <thread>
#include <vector>

#include "win_test_support.h"

namespace ardesia::win32 {
namespace {

using ardesia::testing::pump_messages_until;

class Win32ClockTest : public ::testing::Test {
 protected:
  // Schedules a task that notes its name, the thread and the time it ran.
  ports::TimerId note_after(std::int64_t delay_ms, int name) {
    const std::int64_t due = clock_.monotonic_ms() + delay_ms;
    return clock_.run_after(delay_ms, [this, name, due] {
      fired_.push_back(name);
      EXPECT_GE(clock_.monotonic_ms(), due) << name << " fired early";
      EXPECT_EQ(GetCurrentThreadId(), this_thread_) << name;
    });
  }
  bool fired(int name) {
    return pump_messages_until([&] { return std::ranges::find(fired_, name) != fired_.end(); });
  }

  Clock clock_;
  std::vector<int> fired_;
  const DWORD this_thread_ = GetCurrentThreadId();
};

TEST_F(Win32ClockTest, TimersFireOnTheUiThreadNoEarlierThanTheirDelay) {
  note_after(0, 1);
  note_after(40, 2);
  note_after(-5, 3);  // a delay in the past is due at once
  ASSERT_TRUE(fired(2));
  ASSERT_TRUE(fired(1));
  ASSERT_TRUE(fired(3));
  EXPECT_EQ(fired_.size(), 3u);
}

TEST_F(Win32ClockTest, ACancelledTimerNeverFiresAndCancellingAgainIsHarmless) {
  const ports::TimerId cancelled = note_after(10, 1);
  const ports::TimerId done = note_after(0, 2);
  clock_.cancel(cancelled);
  note_after(100, 3);
  ASSERT_TRUE(fired(3));
  EXPECT_EQ(fired_, (std::vector<int>{2, 3}));
  clock_.cancel(cancelled);  // cancelled already
  clock_.cancel(done);       // fired already
  clock_.cancel(987654);     // never given
  note_after(0, 4);
  ASSERT_TRUE(fired(4));
  EXPECT_EQ(fired_, (std::vector<int>{2, 3, 4}));
}

TEST_F(Win32ClockTest, ATaskMayCancelItselfAndScheduleTheNextOne) {
  ports::TimerId first = 0;
  int rounds = 0;
  std::function<void()> again = [&] {
    clock_.cancel(first);  // its own id: it is running, so nothing happens
    if (++rounds < 3) first = clock_.run_after(5, again);
  };
  first = clock_.run_after(5, again);
  ASSERT_TRUE(pump_messages_until([&] { return rounds == 3; }));
}

TEST_F(Win32ClockTest, RunAfterFromAnotherThreadFiresOnTheUiThread) {
  std::jthread([this] {
    for (int name = 1; name <= 50; ++name) note_after(name % 5, name);
  }).join();
  ASSERT_TRUE(pump_messages_until([&] { return fired_.size() == 50; }));
}

TEST_F(Win32ClockTest, AWaitLongerThanASystemTimerDoesNotFireEarly) {
  clock_.run_after(30LL * 24 * 3600 * 1000,
                   [this] { fired_.push_back(1); });  // past USER_TIMER_MAXIMUM
  clock_.run_after(std::numeric_limits<std::int64_t>::max(), [this] { fired_.push_back(2); });
  note_after(50, 3);
  ASSERT_TRUE(fired(3));
  EXPECT_EQ(fired_, std::vector<int>{3});
}

TEST_F(Win32ClockTest, TheWallClockAndTheHourAreTheSystemsOwn) {
  const std::int64_t before = static_cast<std::int64_t>(std::time(nullptr)) * 1000;
  const std::int64_t wall = clock_.wall_ms();
  const std::int64_t after = static_cast<std::int64_t>(std::time(nullptr)) * 1000 + 1000;
  EXPECT_GE(wall, before);
  EXPECT_LE(wall, after);

  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_s(&local, &now);
  const int hour = clock_.local_hour();
  // The hour may turn between the two readings.
  EXPECT_TRUE(hour == local.tm_hour || hour == (local.tm_hour + 1) % 24) << hour;
}

TEST_F(Win32ClockTest, TheMonotonicClockNeverGoesBack) {
  std::int64_t last = clock_.monotonic_ms();
  for (int reading = 0; reading < 10000; ++reading) {
    const std::int64_t now = clock_.monotonic_ms();
    ASSERT_GE(now, last);
    last = now;
  }
}

}  // namespace
}  // namespace ardesia::win32
