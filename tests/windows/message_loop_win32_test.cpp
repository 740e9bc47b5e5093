#include "platform/win32/message_loop_win32.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace ardesia::win32 {
namespace {

constexpr int kGaveUp = -1;

// Ends a loop that a lost task would leave running, so the test fails
// instead of hanging: a thread timer that quits with kGaveUp.
class GiveUpTimer {
 public:
  GiveUpTimer() : id_(SetTimer(nullptr, 0, 20'000, &give_up)) {}
  ~GiveUpTimer() { KillTimer(nullptr, id_); }
  GiveUpTimer(const GiveUpTimer&) = delete;
  GiveUpTimer& operator=(const GiveUpTimer&) = delete;

 private:
  static void CALLBACK give_up(HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(kGaveUp); }
  UINT_PTR id_;
};

// Tells when its last copy goes: a task's captures released.
struct Released {
  explicit Released(std::atomic<int>& count) : count_(count) {}
  ~Released() { ++count_; }
  std::atomic<int>& count_;
};

TEST(Win32MessageLoopTest, TasksFromManyThreadsAllRunOnTheLoopThreadInTheirOrder) {
  MessageLoop loop;
  ASSERT_TRUE(loop.ready());
  const GiveUpTimer give_up;
  constexpr int kThreads = 4;
  constexpr int kTasksEach = 2000;
  const DWORD loop_thread = GetCurrentThreadId();
  std::map<int, std::vector<int>> seen;  // touched on the loop thread only
  std::atomic<int> off_thread{0};
  int ran = 0;
  std::vector<std::jthread> posters;
  for (int thread = 0; thread < kThreads; ++thread) {
    posters.emplace_back([&, thread] {
      for (int task = 0; task < kTasksEach; ++task) {
        loop.post([&, thread, task] {
          if (GetCurrentThreadId() != loop_thread) ++off_thread;
          seen[thread].push_back(task);
          if (++ran == kThreads * kTasksEach) loop.quit(7);
        });
      }
    });
  }
  EXPECT_EQ(loop.run(), 7);
  EXPECT_EQ(off_thread.load(), 0);
  ASSERT_EQ(seen.size(), static_cast<std::size_t>(kThreads));
  for (const auto& [thread, tasks] : seen) {
    ASSERT_EQ(tasks.size(), static_cast<std::size_t>(kTasksEach)) << thread;
    for (int task = 0; task < kTasksEach; ++task) ASSERT_EQ(tasks[task], task) << thread;
  }
}

TEST(Win32MessageLoopTest, ATaskThatPostsAnotherHasItRunToo) {
  MessageLoop loop;
  const GiveUpTimer give_up;
  std::vector<int> order;
  loop.post([&] {
    order.push_back(1);
    loop.post([&] {
      order.push_back(3);
      loop.quit(0);
    });
    order.push_back(2);
  });
  EXPECT_EQ(loop.run(), 0);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(Win32MessageLoopTest, QuitFromAnotherThreadEndsTheLoopWithItsCode) {
  MessageLoop loop;
  const GiveUpTimer give_up;
  std::jthread other;
  loop.post([&] { other = std::jthread([&] { loop.quit(42); }); });
  EXPECT_EQ(loop.run(), 42);
}

TEST(Win32MessageLoopTest, TasksPostedAfterTheLoopEndedAreDroppedNotRun) {
  std::atomic<int> released{0};
  std::atomic<int> ran{0};
  MessageLoop loop;
  const GiveUpTimer give_up;
  loop.post([&] { loop.quit(0); });
  EXPECT_EQ(loop.run(), 0);
  std::jthread([&] {
    for (int task = 0; task < 100; ++task) {
      loop.post([&, guard = std::make_shared<Released>(released)] { ++ran; });
    }
  }).join();
  EXPECT_EQ(ran.load(), 0);
  EXPECT_EQ(released.load(), 100);  // destroyed at once, not kept
}

TEST(Win32MessageLoopTest, DestroyingTheLoopReleasesWhatWasStillQueued) {
  std::atomic<int> released{0};
  std::atomic<int> ran{0};
  {
    MessageLoop loop;
    for (int task = 0; task < 10; ++task) {
      loop.post([&, guard = std::make_shared<Released>(released)] { ++ran; });
    }
  }
  EXPECT_EQ(released.load(), 10);
  // The loop's wake-up, still in this thread's queue, finds no window.
  MSG message{};
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  EXPECT_EQ(ran.load(), 0);
}

}  // namespace
}  // namespace ardesia::win32
