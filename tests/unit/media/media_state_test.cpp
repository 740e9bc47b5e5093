#include "media/media_state.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "lib/command_handlers.h"
#include "media_fixture.h"

namespace ardesia::testing {
namespace {

using media::StatoMusica;

const StatoMusica kPlaying{"Brano", "Autore", true, "https://cdn.example/c.png", 0.5, 0.25, 200};

// Each row stores kPlaying, then kPlaying changed by `change`.
struct FollowUpCase {
  const char* name;
  void (*change)(StatoMusica&);
  bool stored;
  bool presence_due;
};

const FollowUpCase kFollowUps[] = {
    {"same_record", [](StatoMusica&) {}, false, false},
    {"position_only", [](StatoMusica& s) { s.avanzamento = 0.26; }, true, false},
    {"volume_only", [](StatoMusica& s) { s.volume = 0.9; }, true, false},
    {"duration_only", [](StatoMusica& s) { s.durata = 201; }, true, false},
    {"artist_only", [](StatoMusica& s) { s.artista = "Altro"; }, true, false},
    {"cover_only", [](StatoMusica& s) { s.copertina = ""; }, true, false},
    {"play_state_only", [](StatoMusica& s) { s.suona = false; }, true, true},
    {"title_only", [](StatoMusica& s) { s.titolo = "Altro brano"; }, true, true},
    {"title_differs_in_one_byte", [](StatoMusica& s) { s.titolo = "Brano "; }, true, true},
};

class FollowUpTable : public ::testing::TestWithParam<FollowUpCase> {};

TEST_P(FollowUpTable, OnlyTitleOrPlayStateChangesAreDueForPresence) {
  media::MediaState state;
  int due = 0;
  const auto count_due = [&due](const StatoMusica&) { ++due; };
  ASSERT_TRUE(state.store(kPlaying, count_due));
  ASSERT_EQ(due, 1);

  StatoMusica next = kPlaying;
  GetParam().change(next);
  EXPECT_EQ(state.store(next, count_due), GetParam().stored);
  EXPECT_EQ(due - 1, GetParam().presence_due ? 1 : 0);
  EXPECT_EQ(state.read(), next);
}

INSTANTIATE_TEST_SUITE_P(Media, FollowUpTable, ::testing::ValuesIn(kFollowUps),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(MediaStateRecord, FirstRecordIsDueForPresenceEvenWhenPaused) {
  media::MediaState state;
  StatoMusica paused = kPlaying;
  paused.suona = false;
  std::vector<StatoMusica> due;
  EXPECT_TRUE(state.store(paused, [&due](const StatoMusica& s) { due.push_back(s); }));
  EXPECT_EQ(due, std::vector<StatoMusica>{paused});
}

TEST(MediaStateRecord, DefaultRecordBeforeAnyReportAndAfterwardsTheLastOne) {
  media::MediaState state;
  EXPECT_EQ(state.read(), StatoMusica{});
  // The default record is still a first report: it is stored and announced.
  EXPECT_TRUE(state.store(StatoMusica{}, [](const StatoMusica&) {}));
  EXPECT_TRUE(state.store(kPlaying, [](const StatoMusica&) {}));
  EXPECT_EQ(state.read(), kPlaying);
}

TEST(MediaStateRecord, ConcurrentIdenticalReportsAreStoredOnce) {
  media::MediaState state;
  std::atomic<int> stored{0};
  std::atomic<int> due{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([&] {
      for (int k = 0; k < 200; ++k) {
        if (state.store(kPlaying, [&due](const StatoMusica&) { ++due; })) ++stored;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(stored, 1);
  EXPECT_EQ(due, 1);
}

Json playing_report() {
  return Json{{"title", "Brano"}, {"artist", "Autore"},
              {"playing", true},  {"artwork", "https://cdn.example/c.png"},
              {"volume", 0.5},    {"seek", 0.25},
              {"duration", 200}};
}

class MediaStateTest : public MediaTest {
 protected:
  MediaStateTest() { open_window(labels::kLettore); }

  void report(const Json& args) { call(&commands::media_state, "media_state", args); }
  Json stato() { return call(&commands::media_stato, "media_stato", Json::object()); }

  std::vector<std::string> lettore_payloads() const {
    std::vector<std::string> payloads;
    for (const auto& emission : shell.webviews.emissions()) {
      EXPECT_EQ(emission.label, labels::kLettore);
      EXPECT_EQ(emission.event, "ar-musica");
      payloads.push_back(emission.payload);
    }
    return payloads;
  }
};

TEST_F(MediaStateTest, AChangeReachesTheMiniPlayerThenTheTaskbarThroughTheUiThread) {
  Json paused = playing_report();
  paused["playing"] = false;
  report(paused);

  EXPECT_EQ(lettore_payloads(),
            std::vector<std::string>{
                R"({"titolo":"Brano","artista":"Autore","suona":false,)"
                R"("copertina":"https://cdn.example/c.png","volume":0.5,"avanzamento":0.25,)"
                R"("durata":200.0})"});
  // Posted, not run on the command's path.
  EXPECT_TRUE(play_states.empty());
  EXPECT_EQ(shell.ui.run_all(), 1);
  EXPECT_EQ(play_states, std::vector<bool>{false});

  report(playing_report());
  shell.ui.run_all();
  EXPECT_EQ(lettore_payloads().size(), 2u);
  EXPECT_EQ(play_states, (std::vector<bool>{false, true}));
}

TEST_F(MediaStateTest, TheSameReportTwiceChangesNothing) {
  report(playing_report());
  shell.ui.run_all();
  report(playing_report());
  EXPECT_EQ(lettore_payloads().size(), 1u);
  EXPECT_EQ(shell.ui.run_all(), 0);
}

TEST_F(MediaStateTest, ReportsThatNormaliseAlikeAreTheSameReport) {
  Json first = playing_report();
  first["volume"] = 1.7;
  first["artwork"] = "http://cdn.example/c.png";
  first["duration"] = -5;
  Json second = first;
  second["volume"] = 3;
  second["artwork"] = "javascript:alert(1)";
  second.erase("duration");
  report(first);
  report(second);
  EXPECT_EQ(lettore_payloads().size(), 1u);
  EXPECT_EQ(shell.ui.run_all(), 1);
}

TEST_F(MediaStateTest, WithoutTaskbarLinkThePlayStateGoesNowhere) {
  app.media.show_play_state = nullptr;
  report(playing_report());
  EXPECT_EQ(shell.ui.run_all(), 1);
  EXPECT_EQ(stato()["titolo"], "Brano");
}

TEST_F(MediaStateTest, EventGoesToTheMiniPlayerOnly) {
  open_window(labels::kMain);
  open_window(labels::kMenu);
  report(playing_report());
  EXPECT_EQ(lettore_payloads().size(), 1u);

  shell.windows.destroy(labels::kLettore);
  Json next = playing_report();
  next["seek"] = 0.5;
  report(next);
  EXPECT_EQ(lettore_payloads().size(), 1u);
  EXPECT_EQ(stato()["avanzamento"], 0.5);
}

TEST_F(MediaStateTest, MediaStatoGivesTheDefaultRecordBeforeAnyReport) {
  EXPECT_EQ(stato().dump(), R"({"titolo":"","artista":"","suona":false,"copertina":"",)"
                            R"("volume":0.0,"avanzamento":0.0,"durata":0.0})");
}

TEST_F(MediaStateTest, MediaStatoGivesTheStoredRecord) {
  report(playing_report());
  EXPECT_EQ(stato(), Json::parse(R"({"titolo":"Brano","artista":"Autore","suona":true,)"
                                 R"("copertina":"https://cdn.example/c.png","volume":0.5,)"
                                 R"("avanzamento":0.25,"durata":200.0})"));
}

TEST_F(MediaStateTest, BadArgumentsChangeNothing) {
  report(playing_report());
  shell.webviews.clear();
  for (const auto& [key, value] :
       std::vector<std::pair<const char*, Json>>{{"title", Json(3)},
                                                 {"artist", Json(nullptr)},
                                                 {"playing", Json("true")},
                                                 {"artwork", Json(nullptr)},
                                                 {"volume", Json("0.5")},
                                                 {"seek", Json::array()},
                                                 {"duration", Json(true)}}) {
    Json args = playing_report();
    args["title"] = "Altro";
    args[key] = value;
    EXPECT_THROW(report(args), ArgumentError) << key;
  }
  EXPECT_TRUE(shell.webviews.emissions().empty());
  EXPECT_EQ(stato()["titolo"], "Brano");
}

}  // namespace
}  // namespace ardesia::testing
