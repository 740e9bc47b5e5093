#include <gtest/gtest.h>

#include "lib/command_handlers.h"
#include "unit/presenza/presence_app_fixture.h"

namespace ardesia {
namespace {

class SetActivityTest : public testing::PresenceAppTest {
 protected:
  Json call(const Json& args) {
    return commands::set_activity(app(), CommandArgs("set_activity", args));
  }
};

TEST_F(SetActivityTest, ReportsThePageAsReceivedWhenDiscordIsOn) {
  set_discord(true);
  EXPECT_EQ(call({{"title", "Classifiche \xC2\xB7 Ardesia"}, {"path", "/classifiche/"}}), nullptr);
  ASSERT_TRUE(discord.wait_for_frames(2));
  const Json activity = discord.activities().at(0);
  EXPECT_EQ(activity["state"], "Classifiche");
  EXPECT_EQ(activity["buttons"][0]["url"], "https://www.ardesia.example/classifiche/");
}

TEST_F(SetActivityTest, SendsNothingWhileDiscordIsOff) {
  set_discord(false);
  call({{"title", "Forum | Ardesia"}, {"path", "/forum"}});
  set_discord(true);
  call({{"title", "Classifiche | Ardesia"}, {"path", "/classifiche"}});
  // The worker takes reports in order, so the first activity shows whether
  // the earlier one got through.
  ASSERT_TRUE(discord.wait_for_frames(2));
  EXPECT_EQ(discord.activities().at(0)["state"], "Classifiche");
}

TEST_F(SetActivityTest, BadArgumentsReportNothing) {
  set_discord(true);
  EXPECT_THROW(call({{"title", "Forum | Ardesia"}}), ArgumentError);
  EXPECT_THROW(call({{"title", 3}, {"path", "/forum"}}), ArgumentError);
  call({{"title", "Classifiche | Ardesia"}, {"path", "/classifiche"}});
  ASSERT_TRUE(discord.wait_for_frames(2));
  EXPECT_EQ(discord.activities().at(0)["state"], "Classifiche");
}

}  // namespace
}  // namespace ardesia
