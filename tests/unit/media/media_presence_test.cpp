#include <gtest/gtest.h>

#include "lib/command_handlers.h"
#include "unit/presenza/presence_app_fixture.h"

namespace ardesia::testing {
namespace {

constexpr std::int64_t kNow = 1'765'000'000;

// media_state against the real presence worker and an in-memory Discord client.
class MediaPresenceTest : public PresenceAppTest {
 protected:
  MediaPresenceTest() { fixture.shell.clock.set_wall_ms(kNow * 1000); }
  void report(const std::string& title, bool playing, double seek, double duration) {
    const Json args{{"title", title}, {"artist", "Autore"}, {"playing", playing},
                    {"artwork", ""},  {"seek", seek},       {"duration", duration}};
    commands::media_state(app(), CommandArgs("media_state", args));
  }
};

TEST_F(MediaPresenceTest, PlayingTrackIsShownWithItsStartAndEnd) {
  report("Brano", true, 0.25, 200);
  ASSERT_TRUE(discord.wait_for_frames(2));  // handshake, activity
  const Json activity = discord.activities().at(0);
  EXPECT_EQ(activity["details"], "Brano");
  EXPECT_EQ(activity["type"], 2);
  EXPECT_EQ(activity["timestamps"], (Json{{"start", kNow - 50}, {"end", kNow + 150}}));
}

TEST_F(MediaPresenceTest, NothingReachesDiscordWhileTheFlagIsOff) {
  set_discord(false);
  report("Prima", true, 0.1, 200);
  set_discord(true);
  report("Seconda", true, 0.1, 200);
  // Reports are taken in order: the first activity tells whether "Prima" got through.
  ASSERT_TRUE(discord.wait_for_frames(2));
  EXPECT_EQ(discord.activities().at(0)["details"], "Seconda");
}

TEST_F(MediaPresenceTest, APositionChangeAloneIsNotReported) {
  report("Brano", true, 0.25, 200);
  report("Brano", true, 0.5, 200);
  report("Altro", true, 0.5, 200);
  ASSERT_TRUE(discord.wait_for_frames(3));
  const auto activities = discord.activities();
  ASSERT_GE(activities.size(), 2u);
  // Had the position change been reported, the second activity would be
  // "Brano" starting 100 s ago.
  EXPECT_EQ(activities.at(1)["details"], "Altro");
}

}  // namespace
}  // namespace ardesia::testing
