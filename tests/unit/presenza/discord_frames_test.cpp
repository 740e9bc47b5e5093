#include "presenza/discord_frames.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "fake_discord_transport.h"

namespace ardesia::presenza {
namespace {

using testing::FakeDiscordTransport;
using testing::wire_frame;

TEST(DiscordFrames, EncodesLittleEndianOpcodeAndLengthThenUtf8Json) {
  const auto frame = encode_frame(Opcode::handshake, Json{{"v", 1}, {"client_id", "42"}});
  const std::string payload = R"({"v":1,"client_id":"42"})";
  EXPECT_EQ(frame, wire_frame(0, payload));
  EXPECT_EQ(frame[4], payload.size());  // length, lowest byte first

  const auto text = encode_frame(Opcode::frame, Json{{"t", "\xC3\xA8"}});
  EXPECT_EQ(text, wire_frame(1, "{\"t\":\"\xC3\xA8\"}"));
}

TEST(DiscordFrames, TextThatIsNotUtf8IsReplacedNotThrown) {
  const auto frame = encode_frame(Opcode::frame, Json{{"t", "a\xFF"}});
  EXPECT_EQ(frame, wire_frame(1, "{\"t\":\"a\xEF\xBF\xBD\"}"));
}

// A transport holding the bytes of one reply.
class ReplyTest : public ::testing::Test {
 protected:
  std::optional<Frame> read_reply(const std::vector<std::uint8_t>& bytes) {
    transport.open();
    transport.send_to_app(bytes);
    return read_frame(transport);
  }
  FakeDiscordTransport transport;
};

TEST_F(ReplyTest, ReadsAWholeFrame) {
  const auto frame = read_reply(wire_frame(1, R"({"cmd":"DISPATCH","evt":"READY"})"));
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->opcode, Opcode::frame);
  EXPECT_EQ(frame->payload["evt"], "READY");
}

TEST_F(ReplyTest, RejectsWhatIsNotADiscordFrame) {
  auto oversized = wire_frame(1, "{}");
  oversized[4] = 0x01;
  oversized[6] = 0x01;  // declares 64 KiB + 1 bytes
  auto huge = wire_frame(1, "{}");
  huge[7] = 0xFF;
  auto truncated = wire_frame(1, R"({"a":1})");
  truncated.resize(truncated.size() - 2);
  const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
      {"oversized", oversized},
      {"huge length", huge},
      {"unknown opcode", wire_frame(9, "{}")},
      {"not json", wire_frame(1, "ciao")},
      {"not utf-8", wire_frame(1, "\"\xFF\"")},
      {"short header", {1, 0, 0}},
      {"short payload", truncated},
  };
  for (const auto& [name, bytes] : cases) EXPECT_FALSE(read_reply(bytes)) << name;
}

TEST_F(ReplyTest, AcceptsAFrameAtTheCap) {
  const std::string payload = "\"" + std::string(kMaxFramePayload - 2, 'x') + "\"";
  EXPECT_TRUE(read_reply(wire_frame(1, payload)));
}

TEST(RandomUuid, IsAFreshVersion4Uuid) {
  const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  std::set<std::string> seen;
  for (int i = 0; i < 64; ++i) {
    const auto uuid = random_uuid_v4();
    EXPECT_TRUE(std::regex_match(uuid, form)) << uuid;
    seen.insert(uuid);
  }
  EXPECT_EQ(seen.size(), 64u);
}

}  // namespace
}  // namespace ardesia::presenza
