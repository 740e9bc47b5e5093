// The running instance's pipe server against the launcher's own hand-over
// (the two ends of one protocol) and against clients that send no launch.
#include "platform/windows/instance_server_win.h"

#include <gtest/gtest.h>

#include <aclapi.h>

#include <future>
#include <string>
#include <vector>

#include "fakes/fake_ui_thread.h"
#include "platform/windows/instance_handover_win.h"
#include "platform/windows/instance_names_win.h"
#include "platform/windows/pipe_owner_win.h"
#include "test_sids.h"
#include "win_test_support.h"

namespace ardesia::platform {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing::FakeUiThread;

constexpr auto kBound = 20s;

const Launch kLaunch = {
    {"C:\\Programmi\\Ardesia\\ardesia.exe", "ardesia://forum/citt\xC3\xA0", "--nascosta"},
    "C:\\Users\\Niccol\xC3\xB2"};

// A server on the pipe of an identifier of its own, recording what reaches
// the UI thread.
struct Instance {
  Instance()
      : identifier(testing::unique_instance_identifier()), member(current_process_user().value()) {}
  std::wstring pipe() const { return local_server_pipe(instance_names(identifier)->server_name); }
  std::function<void(Launch)> listener() {
    return [this](Launch launch) { received.push_back(std::move(launch)); };
  }
  Handover hand_over(const Launch& launch = kLaunch) const {
    return hand_over_to_instance(identifier, encode_launch(launch), Clock::now() + 10s);
  }

  std::string identifier;
  UserSid member;
  FakeUiThread ui;
  std::vector<Launch> received;
};

// A raw client. The pipe has one instance: while the server still finishes
// with the client before, this one waits for it, as the launcher does.
UniqueHandle connect_to(const std::wstring& pipe) {
  const auto deadline = Clock::now() + kBound;
  for (;;) {
    UniqueHandle client(CreateFileW(pipe.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, kPipeClientFlags, nullptr));
    if (client.valid() || GetLastError() != ERROR_PIPE_BUSY || Clock::now() >= deadline) {
      return client;
    }
    WaitNamedPipeW(pipe.c_str(), 1000);
  }
}

// The server's one-byte answer on `client`, or nothing when it hung up first.
std::optional<char> answer_on(HANDLE client) {
  std::uint8_t answer = 0;
  if (!read_all(client, std::span(&answer, 1), Clock::now() + kBound)) return std::nullopt;
  return static_cast<char>(answer);
}

std::string header_for(std::size_t length) {
  return {static_cast<char>(length >> 24), static_cast<char>(length >> 16),
          static_cast<char>(length >> 8), static_cast<char>(length)};
}

std::string frame_of(const std::string& json) { return header_for(json.size()) + json; }

TEST(InstanceServer, TheLaunchersHandOverArrivesWholeOnTheUiThread) {
  Instance instance;
  InstanceServer server(instance.pipe(), instance.member, instance.ui, instance.listener());
  ASSERT_TRUE(server.listening());
  EXPECT_EQ(instance.hand_over(), Handover::Accepted);
  ASSERT_TRUE(instance.ui.wait_for_pending(1, kBound));
  EXPECT_TRUE(instance.received.empty());
  EXPECT_EQ(instance.ui.run_all(), 1);
  ASSERT_EQ(instance.received.size(), 1u);
  EXPECT_EQ(instance.received[0].arguments, kLaunch.arguments);
  EXPECT_EQ(instance.received[0].working_dir, kLaunch.working_dir);

  // One connection after another, for as long as it runs.
  EXPECT_EQ(instance.hand_over(), Handover::Accepted);
  ASSERT_TRUE(instance.ui.wait_for_pending(1, kBound));
  instance.ui.run_all();
  EXPECT_EQ(instance.received.size(), 2u);
}

TEST(InstanceServer, AClientWithNoLaunchIsRefusedOrDroppedAndTheNextLaunchArrives) {
  struct Case {
    const char* what;
    std::string sent;
    std::optional<char> answer;  // nothing: dropped at the server's limit
  };
  const std::string launch_json = encode_launch(kLaunch).substr(4);
  const Case cases[] = {
      {"silent", "", std::nullopt},
      {"half a frame", encode_launch(kLaunch).substr(0, 12), std::nullopt},
      {"not JSON", frame_of("non \xC3\xA8 un lancio"), kLaunchRefused},
      {"JSON that is no launch", frame_of(R"({"arguments": "x", "working_dir": "C:\\"})"),
       kLaunchRefused},
      {"an empty frame", header_for(0), kLaunchRefused},
      {"a frame too long", header_for(kMaxLaunchBytes + 1) + launch_json, kLaunchRefused},
      {"bytes after the frame", encode_launch(kLaunch) + "x", kLaunchRefused},
  };
  Instance instance;
  InstanceServer server(instance.pipe(), instance.member, instance.ui, instance.listener());
  ASSERT_TRUE(server.listening());
  for (const auto& [what, sent, answer] : cases) {
    const UniqueHandle client = connect_to(instance.pipe());
    ASSERT_TRUE(client.valid()) << what;
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(sent.data()), sent.size());
    ASSERT_TRUE(write_all(client.get(), bytes, Clock::now() + kBound)) << what;
    // The next launch waits for the pipe while this client holds it.
    auto next = std::async(std::launch::async, [&instance] { return instance.hand_over(); });
    EXPECT_EQ(answer_on(client.get()), answer) << what;
    ASSERT_EQ(next.wait_for(kBound), std::future_status::ready) << what;
    EXPECT_EQ(next.get(), Handover::Accepted) << what;
    ASSERT_TRUE(instance.ui.wait_for_pending(1, kBound)) << what;
    EXPECT_EQ(instance.ui.run_all(), 1) << what;
    ASSERT_EQ(instance.received.size(), 1u) << what;
    EXPECT_EQ(instance.received[0].arguments, kLaunch.arguments) << what;
    instance.received.clear();
  }
}

TEST(InstanceServer, ListensOnlyOnANameNoOneElseHolds) {
  Instance instance;
  {
    InstanceServer first(instance.pipe(), instance.member, instance.ui, instance.listener());
    ASSERT_TRUE(first.listening());
    InstanceServer second(instance.pipe(), instance.member, instance.ui, instance.listener());
    EXPECT_FALSE(second.listening());
    // The first still answers.
    EXPECT_EQ(instance.hand_over(), Handover::Accepted);
  }
  // Stopped, it lets the name go.
  InstanceServer again(instance.pipe(), instance.member, instance.ui, instance.listener());
  EXPECT_TRUE(again.listening());
}

TEST(InstanceServer, OnlyTheMembersOwnUserMayOpenThePipe) {
  Instance instance;
  InstanceServer server(instance.pipe(), instance.member, instance.ui, instance.listener());
  ASSERT_TRUE(server.listening());
  const UniqueHandle client = connect_to(instance.pipe());
  ASSERT_TRUE(client.valid());
  PACL list = nullptr;
  PSECURITY_DESCRIPTOR raw = nullptr;
  ASSERT_EQ(GetSecurityInfo(client.get(), SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                            nullptr, &list, nullptr, &raw),
            static_cast<DWORD>(ERROR_SUCCESS));
  const LocalMemory<void> descriptor(raw);
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  ASSERT_TRUE(GetSecurityDescriptorControl(descriptor.get(), &control, &revision));
  EXPECT_TRUE(control & SE_DACL_PROTECTED);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->AceCount, 1);
  void* entry = nullptr;
  ASSERT_TRUE(GetAce(list, 0, &entry));
  const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(entry);
  EXPECT_EQ(allowed->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
  const auto user = UserSid::copy_of(const_cast<DWORD*>(&allowed->SidStart));
  EXPECT_TRUE(user && user == current_process_user());
}

TEST(InstanceServer, AClientThatIsNotTheMembersIsRefused) {
  // A server for another user: this process is the stranger here.
  Instance instance;
  InstanceServer server(instance.pipe(), testing::another_user(), instance.ui, instance.listener());
  ASSERT_TRUE(server.listening());
  const Handover outcome = instance.hand_over();
  // Windows keeps a stranger out by the access list (NoServer). Wine 8 does
  // not check a pipe's list: there the client gets in, and the server
  // refuses it by its SID (Refused).
  EXPECT_TRUE(outcome == Handover::NoServer || outcome == Handover::Refused)
      << static_cast<int>(outcome);
  // A launch is posted before its answer is written: none was.
  EXPECT_EQ(instance.ui.pending(), 0u);
}

TEST(InstanceServer, StoppingEndsAConnectionInProgressAndDropsWhatWasNotRunYet) {
  Instance instance;
  auto server = std::make_unique<InstanceServer>(instance.pipe(), instance.member, instance.ui,
                                                 instance.listener());
  ASSERT_TRUE(server->listening());
  EXPECT_EQ(instance.hand_over(), Handover::Accepted);
  ASSERT_TRUE(instance.ui.wait_for_pending(1, kBound));
  server.reset();
  // Posted before the stop, run after it: the launch goes nowhere.
  EXPECT_EQ(instance.ui.run_all(), 1);
  EXPECT_TRUE(instance.received.empty());

  // A connection that would be allowed an hour: only the stop's cancelling
  // ends it (else this test runs into ctest's timeout).
  server = std::make_unique<InstanceServer>(instance.pipe(), instance.member, instance.ui,
                                            instance.listener(), std::chrono::hours(1));
  ASSERT_TRUE(server->listening());
  const UniqueHandle silent = connect_to(instance.pipe());
  ASSERT_TRUE(silent.valid());
  server.reset();
  EXPECT_EQ(answer_on(silent.get()), std::nullopt);
}

}  // namespace
}  // namespace ardesia::platform
