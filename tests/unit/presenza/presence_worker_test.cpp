#include "presenza/presence_worker.h"

#include <gtest/gtest.h>

#include "fake_discord_transport.h"
#include "fakes/fake_clock.h"

namespace ardesia::presenza {
namespace {

using testing::FakeClock;
using testing::FakeDiscordTransport;
using testing::wire_frame;

const PresenceSettings kSettings{.discord_app_id = "1234567890123456789",
                                 .site_origin = "https://ardesia.test",
                                 .invite_link = "https://discord.gg/prova",
                                 .product_name = "Ardesia"};

const PageReport kClassifiche{"Classifiche \xC2\xB7 Ardesia", "/classifiche/"};
const PageReport kForum{"Forum \xC2\xB7 Ardesia", "/forum"};

MusicReport track(bool playing) {
  return {.title = "Brano",
          .artist = "Artista",
          .cover_url = "",
          .playing = playing,
          .times = std::nullopt};
}

class PresenceWorkerTest : public ::testing::Test {
 protected:
  void timeout() { worker.handle(std::nullopt); }
  void handle(PresenceMessage message) { worker.handle(message); }
  std::vector<Json> activities() const { return transport.activities(); }
  Json last_activity() const {
    const auto all = activities();
    return all.empty() ? Json() : all.back();
  }

  FakeClock clock;
  FakeDiscordTransport transport;
  const std::int64_t started_at = clock.wall_ms() / 1000;
  PresenceWorker worker{kSettings, clock, transport};
};

TEST_F(PresenceWorkerTest, StaysIdleUntilTheFirstReport) {
  clock.advance(120'000);
  timeout();
  EXPECT_EQ(transport.open_attempts(), 0);
}

TEST_F(PresenceWorkerTest, PageReportIsPublishedWithElapsedTimeFromTheStart) {
  handle(kClassifiche);
  ASSERT_TRUE(worker.connected());
  EXPECT_EQ(last_activity()["state"], "Classifiche");
  EXPECT_EQ(last_activity()["timestamps"]["start"], started_at);

  clock.advance(90'000);
  handle(kForum);
  EXPECT_EQ(last_activity()["state"], "Forum");
  EXPECT_EQ(last_activity()["timestamps"]["start"], started_at);
  EXPECT_EQ(transport.open_attempts(), 1);
}

TEST_F(PresenceWorkerTest, KnownPageIsResentWhenTheWaitTimesOut) {
  handle(kForum);
  timeout();
  const auto all = activities();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0], all[1]);
}

TEST_F(PresenceWorkerTest, PlayingTrackIsListeningAndPauseReturnsToThePage) {
  handle(kForum);
  handle(track(true));
  EXPECT_EQ(last_activity()["details"], "Brano");
  EXPECT_EQ(last_activity()["state"], "Artista");
  EXPECT_EQ(last_activity()["type"], 2);
  EXPECT_EQ(last_activity()["assets"]["small_text"], "Ardesia \xC2\xB7 Forum");

  handle(track(false));
  EXPECT_EQ(last_activity()["details"], "Su Ardesia");
  EXPECT_EQ(last_activity()["state"], "Forum");
  EXPECT_FALSE(last_activity().contains("type"));
}

TEST_F(PresenceWorkerTest, MusicBeforeAnyPageShowsHome) {
  handle(track(true));
  EXPECT_EQ(last_activity()["assets"]["small_text"], "Ardesia \xC2\xB7 Home");
  EXPECT_EQ(last_activity()["buttons"][0]["url"], "https://ardesia.test/");
  // The page it made up is known from then on.
  handle(track(false));
  EXPECT_EQ(last_activity()["state"], "Home");
  timeout();
  EXPECT_EQ(activities().size(), 3u);
}

TEST_F(PresenceWorkerTest, MissingDiscordIsProbedOncePer30WholeSeconds) {
  transport.set_running(false);
  handle(kClassifiche);
  EXPECT_EQ(transport.open_attempts(), 1);

  clock.advance(29'999);
  timeout();
  handle(kForum);  // remembered, not sent
  EXPECT_EQ(transport.open_attempts(), 1);

  clock.advance(1);
  timeout();
  EXPECT_EQ(transport.open_attempts(), 2);

  // Discord starts; the known page shows within 30 s with no new report.
  transport.set_running(true);
  clock.advance(29'000);
  timeout();
  EXPECT_TRUE(activities().empty());
  clock.advance(1'000);
  timeout();
  ASSERT_EQ(activities().size(), 1u);
  EXPECT_EQ(last_activity()["state"], "Forum");
}

TEST_F(PresenceWorkerTest, LostConnectionIsRetriedUnderThe30SecondRule) {
  handle(kClassifiche);
  clock.advance(10'000);
  transport.drop_connection();
  handle(kForum);
  EXPECT_FALSE(worker.connected());
  EXPECT_EQ(transport.open_attempts(), 1);

  clock.advance(19'999);
  timeout();
  EXPECT_EQ(transport.open_attempts(), 1);
  clock.advance(1);
  timeout();
  EXPECT_EQ(transport.open_attempts(), 2);
  EXPECT_TRUE(worker.connected());
  EXPECT_EQ(last_activity()["state"], "Forum");
}

TEST_F(PresenceWorkerTest, GarbageFromDiscordDropsTheConnectionAndTheWorkerGoesOn) {
  handle(kClassifiche);
  transport.send_to_app(wire_frame(1, "not json at all"));
  clock.advance(30'000);
  timeout();
  EXPECT_EQ(transport.closes(), 1);
  EXPECT_EQ(transport.open_attempts(), 2);
  EXPECT_TRUE(worker.connected());
  EXPECT_EQ(activities().size(), 2u);
}

TEST_F(PresenceWorkerTest, ClearRequestClearsClosesAndForgetsThePageButNotTheMusic) {
  handle(kForum);
  handle(track(true));
  const auto frames_before = transport.frames().size();
  handle(ClearRequest{});
  const auto frames = transport.frames();
  ASSERT_EQ(frames.size(), frames_before + 2);
  EXPECT_TRUE(frames[frames_before].payload["args"]["activity"].is_null());
  EXPECT_EQ(frames[frames_before + 1].opcode, 2u);
  EXPECT_FALSE(transport.is_open());

  clock.advance(60'000);
  timeout();
  EXPECT_EQ(transport.frames().size(), frames_before + 2);
  EXPECT_EQ(transport.open_attempts(), 1);

  // Back on: the next page shows with the track still playing.
  handle(kClassifiche);
  EXPECT_EQ(last_activity()["type"], 2);
  EXPECT_EQ(last_activity()["assets"]["small_text"], "Ardesia \xC2\xB7 Classifiche");
}

TEST_F(PresenceWorkerTest, ClearWhileNotConnectedSendsNothing) {
  transport.set_running(false);
  handle(kForum);
  handle(ClearRequest{});
  EXPECT_TRUE(transport.frames().empty());
  clock.advance(60'000);
  transport.set_running(true);
  timeout();
  EXPECT_EQ(transport.open_attempts(), 1);
}

TEST_F(PresenceWorkerTest, ShutDownClosesTheConnection) {
  handle(kForum);
  worker.shut_down();
  EXPECT_FALSE(transport.is_open());
}

}  // namespace
}  // namespace ardesia::presenza
