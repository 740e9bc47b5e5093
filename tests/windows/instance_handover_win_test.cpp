// The hand-over of a later launch over the instance's named pipe, against a
// pipe server made as Qt's local server makes it. Wine runs every process as
// one user, so the refusal of another user's server is shown by the owner
// comparison's own tests (pipe_owner_win_test.cpp).
#include "platform/windows/instance_handover_win.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "launch_pipe_server.h"
#include "platform/windows/win_handles.h"
#include "win_test_support.h"

namespace ardesia::platform {
namespace {

using Clock = std::chrono::steady_clock;
using testing::LaunchPipeServer;
using testing::unique_pipe_path;
using Reply = LaunchPipeServer::Reply;
using namespace std::chrono_literals;

std::string test_frame() {
  return encode_launch(launch_here(
      {"C:\\Programmi\\Ardesia\\ardesia.exe", "ardesia://forum/citt\xC3\xA0", "--nascosta"}));
}

UniqueHandle open_client(const std::wstring& pipe) {
  return UniqueHandle(CreateFileW(pipe.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  OPEN_EXISTING, 0, nullptr));
}

TEST(InstanceHandover, QtsPipeNameIsTheServerNameInThePipeFolder) {
  EXPECT_EQ(local_server_pipe("it.ardesia.desktop-S-1-5-21-1-2-3-1001-1"),
            L"\\\\.\\pipe\\it.ardesia.desktop-S-1-5-21-1-2-3-1001-1");
  EXPECT_EQ(local_server_pipe("\\\\.\\pipe\\gi\xC3\xA0-pieno"), L"\\\\.\\pipe\\gi\u00E0-pieno");
  EXPECT_EQ(local_server_pipe("citt\xC3\xA0"), L"\\\\.\\pipe\\citt\u00E0");
}

TEST(InstanceHandover, EachAnswerOfTheInstanceIsTold) {
  struct Case {
    Reply reply;
    Handover outcome;
  };
  const Case cases[] = {
      {Reply::Accept, Handover::Accepted},
      {Reply::Refuse, Handover::Refused},
      {Reply::HangUp, Handover::Dropped},
      {Reply::Silent, Handover::Unanswered},
  };
  for (const auto& [reply, outcome] : cases) {
    const std::wstring pipe = unique_pipe_path();
    LaunchPipeServer server(pipe, reply);
    // Long enough for any answer under a loaded Wine; only the silent server waits it out.
    const auto deadline = Clock::now() + (reply == Reply::Silent ? 500ms : 10s);
    EXPECT_EQ(hand_over_to_pipe(pipe, test_frame(), deadline), outcome) << static_cast<int>(reply);
    if (reply == Reply::Silent) {
      EXPECT_GE(Clock::now(), deadline);
    }
    // Whatever the answer, the frame arrived whole and as the program writes it.
    EXPECT_EQ(server.frame(), test_frame()) << static_cast<int>(reply);
  }
}

TEST(InstanceHandover, NobodyListeningIsNoServer) {
  EXPECT_EQ(hand_over_to_pipe(unique_pipe_path(), test_frame(), Clock::now() + 10s),
            Handover::NoServer);
}

TEST(InstanceHandover, ABusyPipeIsWaitedForUntilAnInstanceComesFree) {
  const std::wstring pipe = unique_pipe_path();
  LaunchPipeServer server(pipe, Reply::Accept, 1);
  UniqueHandle other_client = open_client(pipe);
  ASSERT_TRUE(other_client.valid());
  std::atomic<bool> released = false;
  std::thread release([&] {
    std::this_thread::sleep_for(300ms);
    released = true;
    other_client.reset();
  });
  const Handover outcome = hand_over_to_pipe(pipe, test_frame(), Clock::now() + 10s);
  const bool waited = released;
  release.join();
  EXPECT_EQ(outcome, Handover::Accepted);
  EXPECT_TRUE(waited);
  EXPECT_EQ(server.frame(), test_frame());
}

TEST(InstanceHandover, APipeBusyPastTheDeadlineIsNoServer) {
  const std::wstring pipe = unique_pipe_path();
  LaunchPipeServer server(pipe, Reply::Accept, 1);
  const UniqueHandle other_client = open_client(pipe);
  ASSERT_TRUE(other_client.valid());
  const auto deadline = Clock::now() + 300ms;
  EXPECT_EQ(hand_over_to_pipe(pipe, test_frame(), deadline), Handover::NoServer);
  EXPECT_GE(Clock::now(), deadline);
}

}  // namespace
}  // namespace ardesia::platform
