#include "presenza/discord_connection.h"

#include <gtest/gtest.h>

#include "fake_discord_transport.h"

namespace ardesia::presenza {
namespace {

using testing::FakeDiscordTransport;
using testing::wire_frame;

constexpr const char* kAppId = "1234567890123456789";

class DiscordConnectionTest : public ::testing::Test {
 protected:
  FakeDiscordTransport transport;
  DiscordConnection connection{transport, kAppId};
};

TEST_F(DiscordConnectionTest, HandshakeCarriesVersionAndClientId) {
  ASSERT_TRUE(connection.connect());
  EXPECT_TRUE(connection.connected());
  const auto frames = transport.frames();
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].opcode, 0u);
  EXPECT_EQ(frames[0].payload.dump(), R"({"v":1,"client_id":"1234567890123456789"})");
}

TEST_F(DiscordConnectionTest, NoConnectionWithoutAGoodAnswer) {
  auto oversized = wire_frame(1, "{}");
  oversized[6] = 0x10;
  const std::pair<const char*, std::vector<std::uint8_t>> answers[] = {
      {"refused", wire_frame(2, R"({"code":4000,"message":"Invalid Client ID"})")},
      {"garbage", wire_frame(1, "<html>")},
      {"oversized", oversized},
      {"silence", {}},
  };
  for (const auto& [name, answer] : answers) {
    transport.set_handshake_answer(answer);
    EXPECT_FALSE(connection.connect()) << name;
    EXPECT_FALSE(connection.connected()) << name;
    EXPECT_FALSE(transport.is_open()) << name;
  }
  transport.set_running(false);
  EXPECT_FALSE(connection.connect());
}

TEST_F(DiscordConnectionTest, SetActivityCarriesPidActivityAndAFreshNonce) {
  ASSERT_TRUE(connection.connect());
  connection.set_activity(Json{{"details", "Su Ardesia"}});
  connection.set_activity(nullptr);
  const auto frames = transport.frames();
  ASSERT_EQ(frames.size(), 3u);
  const Json& first = frames[1].payload;
  EXPECT_EQ(frames[1].opcode, 1u);
  EXPECT_EQ(first["cmd"], "SET_ACTIVITY");
  EXPECT_EQ(first["args"].dump(), R"({"pid":4242,"activity":{"details":"Su Ardesia"}})");
  EXPECT_EQ(first["nonce"].get<std::string>().size(), 36u);
  EXPECT_NE(first["nonce"], frames[2].payload["nonce"]);
  EXPECT_TRUE(frames[2].payload["args"]["activity"].is_null());
}

TEST_F(DiscordConnectionTest, ClearSendsNullActivityThenCloseFrameThenCloses) {
  ASSERT_TRUE(connection.connect());
  connection.clear_and_close();
  const auto frames = transport.frames();
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[1].payload["cmd"], "SET_ACTIVITY");
  EXPECT_TRUE(frames[1].payload["args"]["activity"].is_null());
  EXPECT_EQ(frames[2].opcode, 2u);
  EXPECT_EQ(frames[2].payload, Json::object());
  EXPECT_FALSE(connection.connected());
  EXPECT_FALSE(transport.is_open());
}

TEST_F(DiscordConnectionTest, FailedWriteDropsTheConnection) {
  ASSERT_TRUE(connection.connect());
  transport.drop_connection();
  connection.set_activity(Json::object());
  EXPECT_FALSE(connection.connected());
  EXPECT_FALSE(transport.is_open());
}

TEST_F(DiscordConnectionTest, IncomingAnswersAreReadAndPingsAnswered) {
  ASSERT_TRUE(connection.connect());
  transport.send_to_app(wire_frame(1, R"({"cmd":"SET_ACTIVITY","evt":null})"));
  transport.send_to_app(wire_frame(3, R"({"n":7})"));
  connection.take_incoming();
  EXPECT_TRUE(connection.connected());
  EXPECT_FALSE(transport.has_input());
  const auto frames = transport.frames();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[1].opcode, 4u);
  EXPECT_EQ(frames[1].payload, (Json{{"n", 7}}));
}

TEST_F(DiscordConnectionTest, EndlessIncomingIsTakenAFewFramesAtATime) {
  ASSERT_TRUE(connection.connect());
  for (int i = 0; i < 1000; ++i) transport.send_to_app(wire_frame(3, "{}"));
  connection.take_incoming();  // returns although the peer is not done
  EXPECT_TRUE(connection.connected());
  EXPECT_TRUE(transport.has_input());
  const auto pongs = transport.frames().size() - 1;
  EXPECT_GT(pongs, 0u);
  EXPECT_LT(pongs, 1000u);
}

TEST_F(DiscordConnectionTest, BadIncomingDropsTheConnection) {
  auto oversized = wire_frame(1, "{}");
  oversized[7] = 0x7F;
  const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
      {"close frame", wire_frame(2, R"({"code":1000})")},
      {"garbage", {'G', 'E', 'T', ' ', '/', ' ', 'H', 'T', 'T', 'P', '/', '1'}},
      {"oversized", oversized},
      {"handshake from the peer", wire_frame(0, "{}")},
  };
  for (const auto& [name, bytes] : cases) {
    ASSERT_TRUE(connection.connect()) << name;
    transport.send_to_app(bytes);
    connection.take_incoming();
    EXPECT_FALSE(connection.connected()) << name;
    EXPECT_FALSE(transport.is_open()) << name;
  }
  ASSERT_TRUE(connection.connect());
  transport.drop_connection();
  connection.take_incoming();
  EXPECT_FALSE(connection.connected());
}

}  // namespace
}  // namespace ardesia::presenza
