#include "presenza/presenza.h"

#include <gtest/gtest.h>

#include "fake_discord_transport.h"
#include "fakes/fake_clock.h"

namespace ardesia {
namespace {

using presenza::ClearRequest;
using presenza::PageReport;
using presenza::PresenceChannel;
using testing::FakeClock;
using testing::FakeDiscordTransport;
using testing::ForwardingTransport;
using namespace std::chrono_literals;

TEST(PresenceChannel, DeliversInOrderAndTimesOutWhenEmpty) {
  PresenceChannel channel;
  EXPECT_TRUE(channel.send(PageReport{"a", "/a"}));
  EXPECT_TRUE(channel.send(ClearRequest{}));
  auto first = channel.receive_for(0ms);
  ASSERT_TRUE(first.message);
  EXPECT_EQ(std::get<PageReport>(*first.message).path, "/a");
  auto second = channel.receive_for(0ms);
  ASSERT_TRUE(second.message);
  EXPECT_TRUE(std::holds_alternative<ClearRequest>(*second.message));
  const auto none = channel.receive_for(0ms);
  EXPECT_FALSE(none.closed);
  EXPECT_FALSE(none.message);
}

TEST(PresenceChannel, ClosedChannelRefusesSendsAndSaysSo) {
  PresenceChannel channel;
  channel.send(PageReport{"a", "/a"});
  channel.close();
  EXPECT_FALSE(channel.send(PageReport{"b", "/b"}));
  const auto received = channel.receive_for(0ms);
  EXPECT_TRUE(received.closed);
  EXPECT_FALSE(received.message);
}

TEST(Presenza, WorkerThreadPublishesUntilTheHandleGoes) {
  FakeClock clock;
  FakeDiscordTransport transport;
  {
    Presenza presenza;
    presenza.start({.discord_app_id = "1",
                    .site_origin = "https://ardesia.test",
                    .invite_link = "https://discord.gg/x",
                    .product_name = "Ardesia"},
                   clock, std::make_unique<ForwardingTransport>(transport));
    EXPECT_TRUE(presenza.send(PageReport{"Forum | Ardesia", "/forum"}));
    ASSERT_TRUE(transport.wait_for_frames(2));  // handshake, SET_ACTIVITY
    EXPECT_EQ(transport.activities().at(0)["state"], "Forum");
  }
  // The handle's end closed the channel; the worker closed the connection and ended.
  EXPECT_FALSE(transport.is_open());
  EXPECT_EQ(transport.closes(), 1);
}

TEST(Presenza, SendingNeverBlocksEvenWithoutAWorker) {
  Presenza presenza;
  for (int i = 0; i < 1000; ++i) EXPECT_TRUE(presenza.send(PageReport{"t", "/"}));
}

}  // namespace
}  // namespace ardesia
