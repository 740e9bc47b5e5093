// The named-pipe transport and the portable Discord conversation against a
// fake Discord client serving real pipes in this process.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <thread>

#include "fake_discord_pipe.h"
#include "platform/windows/discord_transport_win.h"
#include "presenza/discord_connection.h"
#include "test_sids.h"

namespace ardesia {
namespace {

using namespace std::chrono_literals;
using platform::current_process_user;
using platform::UniqueHandle;
using platform::WindowsDiscordTransport;
using presenza::DiscordConnection;
using testing::discord_frame;
using testing::FakeDiscordPipe;
using testing::TestPipeNames;

constexpr char kClientId[] = "1234567890123456789";

class WindowsDiscordTransportTest : public ::testing::Test {
 protected:
  std::wstring endpoint(int n) const { return names.server(n); }
  void start_discord(FakeDiscordPipe::Answer answer = FakeDiscordPipe::Answer::ready) {
    discord.reset();
    discord.emplace(endpoint(0), answer);
  }

  const TestPipeNames names;
  WindowsDiscordTransport transport{names.client_prefix(), 3s, current_process_user()};
  DiscordConnection connection{transport, kClientId};
  // For the tests that wait for a timeout to pass: short, so they stay quick.
  WindowsDiscordTransport quick{names.client_prefix(), 300ms, current_process_user()};
  std::optional<FakeDiscordPipe> discord;
};

TEST_F(WindowsDiscordTransportTest, HandshakeThenSetActivityIsAnsweredWithItsNonce) {
  start_discord();
  ASSERT_TRUE(connection.connect());
  const Json activity = {{"details", "Su Ardesia"}, {"state", "Citt\xC3\xA0 \xC2\xB7 Eventi"}};
  connection.set_activity(activity);

  ASSERT_TRUE(discord->wait_for_frames(2));
  const auto frames = discord->frames();
  EXPECT_EQ(frames[0].opcode, 0u);
  EXPECT_EQ(frames[0].payload.dump(), R"({"v":1,"client_id":"1234567890123456789"})");
  EXPECT_EQ(frames[1].opcode, 1u);
  EXPECT_EQ(frames[1].payload["cmd"], "SET_ACTIVITY");
  EXPECT_EQ(frames[1].payload["args"]["pid"], GetCurrentProcessId());
  EXPECT_EQ(frames[1].payload["args"]["activity"], activity);

  const auto answer = presenza::read_frame(transport);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->opcode, presenza::Opcode::frame);
  EXPECT_EQ(answer->payload["nonce"], frames[1].payload["nonce"]);
  EXPECT_EQ(answer->payload["data"], activity);
  EXPECT_TRUE(connection.connected());
}

TEST_F(WindowsDiscordTransportTest, ClearAndCloseSaysGoodbyeAndHangsUp) {
  start_discord();
  ASSERT_TRUE(connection.connect());
  connection.clear_and_close();
  ASSERT_TRUE(discord->wait_for_hang_ups(1));
  const auto frames = discord->frames();
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_TRUE(frames[1].payload["args"]["activity"].is_null());
  EXPECT_EQ(frames[2].opcode, 2u);
  EXPECT_EQ(frames[2].payload, Json::object());
  EXPECT_FALSE(connection.connected());
}

// Refused, not JSON, longer than the framing allows, or no answer within the
// read timeout: no connection, and the pipe is let go.
TEST_F(WindowsDiscordTransportTest, BadHandshakeAnswersLeaveNoConnection) {
  for (const auto answer : {FakeDiscordPipe::Answer::refuse, FakeDiscordPipe::Answer::garbage,
                            FakeDiscordPipe::Answer::oversized, FakeDiscordPipe::Answer::silence}) {
    SCOPED_TRACE(static_cast<int>(answer));
    start_discord(answer);
    DiscordConnection impatient{quick, kClientId};
    EXPECT_FALSE(impatient.connect());
    EXPECT_TRUE(discord->wait_for_hang_ups(1));
    EXPECT_EQ(discord->frames().size(), 1u);
  }
}

TEST_F(WindowsDiscordTransportTest, MidSessionGarbageOrCloseDropsTheConnection) {
  const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
      {"not json", discord_frame(1, "\x01\x02 ???")},
      {"oversized",
       [] {
         auto frame = discord_frame(1, "{}");
         frame[7] = 0x40;
         return frame;
       }()},
      {"close", discord_frame(2, R"({"code":1000,"message":"bye"})")},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    start_discord();
    ASSERT_TRUE(connection.connect());
    ASSERT_TRUE(discord->send_raw(bytes));
    EXPECT_TRUE(transport.has_input());
    connection.take_incoming();
    EXPECT_FALSE(connection.connected());
    EXPECT_TRUE(discord->wait_for_hang_ups(1));
  }
}

TEST_F(WindowsDiscordTransportTest, PingIsAnsweredWithPongAndNothingElseIsWaiting) {
  start_discord();
  ASSERT_TRUE(connection.connect());
  EXPECT_FALSE(transport.has_input());
  ASSERT_TRUE(discord->send_raw(discord_frame(3, R"({"n":7})")));
  EXPECT_TRUE(transport.has_input());
  connection.take_incoming();
  EXPECT_TRUE(connection.connected());
  EXPECT_FALSE(transport.has_input());
  ASSERT_TRUE(discord->wait_for_frames(2));
  EXPECT_EQ(discord->frames()[1].opcode, 4u);
  EXPECT_EQ(discord->frames()[1].payload, Json({{"n", 7}}));
}

TEST_F(WindowsDiscordTransportTest, PeerGoneIsInputAndFailsReadsAndWrites) {
  start_discord();
  ASSERT_TRUE(transport.open());
  ASSERT_TRUE(discord->wait_for_connections(1));
  discord.reset();  // Discord quits
  EXPECT_TRUE(transport.has_input());
  std::array<std::uint8_t, 8> header{};
  EXPECT_FALSE(transport.read(header));
  EXPECT_FALSE(transport.write(discord_frame(1, "{}")));

  start_discord();
  ASSERT_TRUE(connection.connect());
  discord.reset();
  connection.take_incoming();
  EXPECT_FALSE(connection.connected());
}

// The timeout bounds the whole read, not each piece of it.
TEST_F(WindowsDiscordTransportTest, ReadGivesUpAtItsDeadline) {
  struct Case {
    const char* name;
    std::vector<std::vector<std::uint8_t>> pieces;
  };
  const Case cases[] = {
      {"nothing", {}},
      {"half of it", {std::vector<std::uint8_t>(8, 0x20)}},
      // Each byte comes well within the timeout; all of them only long after it.
      {"a byte at a time", std::vector<std::vector<std::uint8_t>>(16, {0x20})},
  };
  for (const auto& [name, pieces] : cases) {
    SCOPED_TRACE(name);
    start_discord();
    ASSERT_TRUE(quick.open());
    std::jthread sender([&, pieces = pieces] {
      for (const auto& piece : pieces) {
        if (!discord->send_raw(piece)) return;
        Sleep(100);
      }
    });
    std::array<std::uint8_t, 16> buffer{};
    EXPECT_FALSE(quick.read(buffer));
  }
}

TEST_F(WindowsDiscordTransportTest, FirstEndpointThatOpensWins) {
  const std::pair<std::vector<int>, int> cases[] = {{{3, 5}, 3}, {{9}, 9}};
  for (const auto& [listening, expected] : cases) {
    SCOPED_TRACE(expected);
    std::vector<std::unique_ptr<FakeDiscordPipe>> servers;
    for (const int n : listening) servers.push_back(std::make_unique<FakeDiscordPipe>(endpoint(n)));
    ASSERT_TRUE(transport.open());
    for (std::size_t i = 0; i < servers.size(); ++i) {
      if (listening[i] == expected) {
        EXPECT_TRUE(servers[i]->wait_for_connections(1));
      } else {
        EXPECT_EQ(servers[i]->connections(), 0) << listening[i];
      }
    }
    transport.close();
  }
}

TEST_F(WindowsDiscordTransportTest, EndpointHeldByAnotherClientIsPassedOver) {
  FakeDiscordPipe zero(endpoint(0));
  FakeDiscordPipe one(endpoint(1));
  const std::wstring zero_name = names.client_prefix() + L"0";
  const UniqueHandle other_program(CreateFileW(zero_name.c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                               nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(other_program.valid());
  ASSERT_TRUE(zero.wait_for_connections(1));

  ASSERT_TRUE(transport.open());
  EXPECT_TRUE(one.wait_for_connections(1));
  EXPECT_EQ(zero.connections(), 1);
}

TEST_F(WindowsDiscordTransportTest, NothingListeningMeansNoConnection) {
  EXPECT_FALSE(transport.open());
  EXPECT_FALSE(transport.has_input());
  EXPECT_FALSE(transport.write(discord_frame(1, "{}")));
  std::array<std::uint8_t, 8> header{};
  EXPECT_FALSE(transport.read(header));
  EXPECT_FALSE(connection.connect());
}

// Every server here runs as this process's user; a transport that speaks for
// someone else (or for nobody it could name) must see them all as strangers,
// open each, refuse it and try the next.
TEST_F(WindowsDiscordTransportTest, ServersOfAnotherUserAreRefused) {
  const std::pair<const char*, std::optional<platform::UserSid>> members[] = {
      {"another user", testing::another_user()}, {"unknown", std::nullopt}};
  for (const auto& [name, member] : members) {
    SCOPED_TRACE(name);
    FakeDiscordPipe zero(endpoint(0));
    FakeDiscordPipe one(endpoint(1));
    WindowsDiscordTransport stranger{names.client_prefix(), 3s, member};
    EXPECT_FALSE(stranger.open());
    EXPECT_FALSE(stranger.write(discord_frame(0, "{}")));
    for (const FakeDiscordPipe* server : {&zero, &one}) {
      EXPECT_TRUE(server->wait_for_hang_ups(1));
      EXPECT_TRUE(server->frames().empty());
    }
  }
}

// The one test on Discord's own pipe name, with the desktop's transport.
TEST(WindowsDiscordTransportFactory, ReachesDiscordsOwnPipeAsThisProcess) {
  FakeDiscordPipe discord(L"\\\\.\\pipe\\discord-ipc-0");
  const auto transport = platform::make_windows_discord_transport();
  ASSERT_TRUE(transport->open());
  EXPECT_TRUE(discord.wait_for_connections(1));
  EXPECT_EQ(transport->process_id(), GetCurrentProcessId());
}

}  // namespace
}  // namespace ardesia
