#include "preferenze/preferenze_actions.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "lib/app.h"
#include "preferenze/preferences_file.h"
#include "unit/lib/app_fixture.h"
#include "unit/presenza/fake_discord_transport.h"

namespace ardesia::preferenze {
namespace {

class PreferenzeActionsTest : public ::testing::Test, public testing::AppFixture {
 protected:
  std::filesystem::path file() const { return *shell.paths.app_data_dir() / kFileName; }
  std::string file_text() const {
    std::ifstream in(file(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void write_file(const std::string& text) const {
    std::filesystem::create_directories(file().parent_path());
    std::ofstream(file(), std::ios::binary) << text;
  }
  Preferenze live() const { return app->preferenze.read(); }
};

TEST_F(PreferenzeActionsTest, SetupRegistersTheFileOnceAndLaterLoadsAreDropped) {
  EXPECT_EQ(live(), Preferenze{});
  write_file(R"({"menzioni": false})");
  setup(*app);
  write_file(R"({"voti": false})");
  setup(*app);
  Preferenze expected;
  expected.menzioni = false;
  EXPECT_EQ(live(), expected);
}

TEST_F(PreferenzeActionsTest, EachSwitchInvertsOnlyItsFieldAndIsSaved) {
  setup(*app);
  for (const auto& flag : kFlags) {
    SCOPED_TRACE(flag.key);
    Preferenze expected = live();
    expected.*flag.field = !(expected.*flag.field);
    EXPECT_TRUE(apply_menu_change(*app, "pref:" + std::string(flag.key)));
    EXPECT_EQ(live(), expected);
    EXPECT_EQ(file_text(), format_preferenze(expected));
  }
}

TEST_F(PreferenzeActionsTest, FirstChangeRewritesAWholeFileWhateverItHeld) {
  write_file(R"({"zzz": [1, 2], "suoni": false})");
  setup(*app);
  ASSERT_TRUE(apply_menu_change(*app, "pref:ticket"));
  Preferenze expected;
  expected.suoni = false;
  expected.ticket = false;
  EXPECT_EQ(file_text(), format_preferenze(expected));
}

TEST_F(PreferenzeActionsTest, SameSwitchTwiceRestoresTheValueAndWritesTwice) {
  setup(*app);
  ASSERT_TRUE(apply_menu_change(*app, "pref:voti"));
  std::filesystem::remove(file());
  ASSERT_TRUE(apply_menu_change(*app, "pref:voti"));
  EXPECT_EQ(live(), Preferenze{});
  EXPECT_EQ(file_text(), format_preferenze(Preferenze{}));
}

TEST_F(PreferenzeActionsTest, UnknownSwitchChangesNothingButStillWrites) {
  setup(*app);
  for (const char* id : {"pref:", "pref:Voti", "pref:silenzio", "pref:voti "}) {
    SCOPED_TRACE(id);
    std::filesystem::remove(file());
    EXPECT_TRUE(apply_menu_change(*app, id));
    EXPECT_EQ(live(), Preferenze{});
    EXPECT_EQ(file_text(), format_preferenze(Preferenze{}));
  }
}

TEST_F(PreferenzeActionsTest, QuietHourChoices) {
  struct Case {
    const char* id;
    std::optional<int> stored;  // nullopt: not an action
  };
  const Case cases[] = {
      {"silenzio:3", 3},     {"silenzio:+2", 2},
      {"silenzio:0", 0},     {"silenzio:9", 9},
      {"silenzio:255", 255}, {"silenzio:007", 7},
      {"silenzio:256", {}},  {"silenzio:", {}},
      {"silenzio:+", {}},    {"silenzio:-1", {}},
      {"silenzio:-0", {}},   {"silenzio:x", {}},
      {"silenzio:1x", {}},   {"silenzio: 1", {}},
      {"silenzio:++1", {}},  {"silenzio:99999999999", {}},
  };
  setup(*app);
  for (const auto& test_case : cases) {
    SCOPED_TRACE(test_case.id);
    std::filesystem::remove(file());
    Preferenze expected = live();
    if (test_case.stored) expected.silenzio = static_cast<std::uint8_t>(*test_case.stored);
    EXPECT_EQ(apply_menu_change(*app, test_case.id), test_case.stored.has_value());
    EXPECT_EQ(live(), expected);
    EXPECT_EQ(std::filesystem::exists(file()), test_case.stored.has_value());
  }
}

TEST_F(PreferenzeActionsTest, OtherIdentifiersAreNotPreferenceActions) {
  setup(*app);
  for (const char* id : {"apri", "musica", "avvio", "Pref:voti", "silenzio", "xpref:voti", ""}) {
    EXPECT_FALSE(apply_menu_change(*app, id)) << id;
  }
  EXPECT_FALSE(std::filesystem::exists(file()));
  EXPECT_EQ(live(), Preferenze{});
}

TEST_F(PreferenzeActionsTest, ChangesWaitForTheRegisteredRecord) {
  EXPECT_TRUE(apply_menu_change(*app, "pref:voti"));
  EXPECT_FALSE(std::filesystem::exists(file()));
  setup(*app);
  EXPECT_EQ(live(), Preferenze{});
}

// Switching Discord off clears the activity at once; switching it on again
// sends nothing until the next report.
TEST_F(PreferenzeActionsTest, DiscordOffClearsThePresenceAndOnSendsNothing) {
  auto transport = std::make_unique<testing::FakeDiscordTransport>();
  auto& discord = *transport;
  app->presenza.start(presence_settings(app->config), shell.clock, std::move(transport));
  setup(*app);
  const presenza::PageReport page{"Forum \xC2\xB7 Ardesia", "/forum"};

  app->presenza.send(page);
  ASSERT_TRUE(discord.wait_for_frames(2));  // handshake, activity
  ASSERT_TRUE(apply_menu_change(*app, "pref:discord"));
  EXPECT_FALSE(live().discord);
  ASSERT_TRUE(discord.wait_for_frames(4));  // cleared activity, close
  ASSERT_EQ(discord.activities().size(), 2u);
  EXPECT_TRUE(discord.activities()[1].is_null());

  shell.clock.advance(60'000);  // past the worker's reconnect pause
  app->presenza.send(page);
  ASSERT_TRUE(discord.wait_for_frames(6));
  ASSERT_TRUE(apply_menu_change(*app, "pref:discord"));
  EXPECT_TRUE(live().discord);
  app->presenza.send(presenza::PageReport{"Classifiche \xC2\xB7 Ardesia", "/classifiche/"});
  ASSERT_TRUE(discord.wait_for_frames(7));
  const auto activities = discord.activities();
  ASSERT_EQ(activities.size(), 4u);
  EXPECT_FALSE(activities[3].is_null());
}

}  // namespace
}  // namespace ardesia::preferenze
