#include "presenza/activity.h"

#include <gtest/gtest.h>

#include <string>

namespace ardesia::presenza {
namespace {

const PresenceSettings kSettings{.discord_app_id = "1234567890123456789",
                                 .site_origin = "https://ardesia.test",
                                 .invite_link = "https://discord.gg/prova",
                                 .product_name = "Ardesia"};
constexpr std::int64_t kPresenceStart = 1'765'000'000;

CurrentMusic playing(const char* title) {
  return {.title = title, .artist = "", .cover_url = std::nullopt, .times = std::nullopt};
}

std::string repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

struct NameCase {
  std::string title;
  std::string path;
  std::string name;
};

TEST(PageName, TakesTheFirstPieceThatIsNotTheProduct) {
  const NameCase cases[] = {
      {"Classifiche \xC2\xB7 Ardesia", "/classifiche/", "Classifiche"},
      {"Ardesia", "/", "Home"},
      {"Ardesia | Classifiche | Settimana", "/", "Classifiche"},
      {"Forum \xC7\x80 Ardesia", "/forum", "Forum"},
      {"Forum|Ardesia", "/forum", "Forum"},
      {"", "/", "Home"},
      {" | \xC2\xB7 \xC7\x80  ", "/", "Home"},
      // One piece left after dropping the empty ones.
      {"\xC2\xB7 Forum", "/forum", "Home"},
      {"Classifiche", "/classifiche", "Home"},
      {"Ardesia Radio \xC2\xB7 Ardesia", "/radio", "Home"},
      // "Begins with the product name" is a plain, case-sensitive prefix test.
      {"Ardesiana \xC2\xB7 Forum", "/", "Forum"},
      {"ardesia \xC2\xB7 Forum", "/", "ardesia"},
      // Unicode white space (no-break space, ideographic space) is trimmed.
      {"\xC2\xA0"
       "Forum\xE3\x80\x80 \xC2\xB7 Ardesia",
       "/forum", "Forum"},
      {"Forum \xC2\xB7 Ardesia", "/tickets/12", "Sul sito"},
      {"Forum \xC2\xB7 Ardesia", "/vetrina/mod", "Sul sito"},
      {repeat("a", 150) + " \xC2\xB7 Ardesia", "/x", repeat("a", 100)},
      {repeat("\xC3\xA8", 150) + " | Ardesia", "/x", repeat("\xC3\xA8", 100)},
      {repeat("b", 100) + " | Ardesia", "/x", repeat("b", 100)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(page_name(c.title, c.path, "Ardesia"), c.name) << c.title << " " << c.path;
  }
}

TEST(CoverRule, OnlyHttpsUrlsUnder250Bytes) {
  const std::string https = "https://";
  const std::pair<std::string, bool> cases[] = {
      {"https://cdn.ardesia.test/c.jpg", true},
      {"http://cdn.ardesia.test/c.jpg", false},
      {"HTTPS://cdn.ardesia.test/c.jpg", false},
      {"data:image/png;base64,AAAA", false},
      {"", false},
      {"https:/", false},
      {https, true},
      {https + repeat("x", 241), true},   // 249 bytes
      {https + repeat("x", 242), false},  // 250 bytes
  };
  for (const auto& [url, ok] : cases) EXPECT_EQ(cover_acceptable(url), ok) << url.size();
}

TEST(CurrentMusic, OnlyAPlayingTrackWithATitleIsShown) {
  MusicReport report{
      .title = "Brano", .artist = "Artista", .cover_url = "", .playing = false, .times = {}};
  EXPECT_FALSE(current_music_from(report));
  report.playing = true;
  EXPECT_TRUE(current_music_from(report));
  for (const char* blank : {"", "   ", "\t\n", "\xC2\xA0"}) {
    report.title = blank;
    EXPECT_FALSE(current_music_from(report)) << blank;
  }
}

TEST(CurrentMusic, CutsTextsTo120CharactersUntrimmedAndChecksTheCover) {
  const MusicReport report{.title = "  " + repeat("\xC3\xA8", 130),
                           .artist = repeat("z", 121) + " ",
                           .cover_url = "http://insicuro.test/c.jpg",
                           .playing = true,
                           .times = TrackTimes{100, 300}};
  const auto music = current_music_from(report);
  ASSERT_TRUE(music);
  EXPECT_EQ(music->title, "  " + repeat("\xC3\xA8", 118));
  EXPECT_EQ(music->artist, repeat("z", 120));
  EXPECT_FALSE(music->cover_url);
  ASSERT_TRUE(music->times);
  EXPECT_EQ(music->times->start, 100);
  EXPECT_EQ(music->times->end, 300);

  MusicReport with_cover = report;
  with_cover.cover_url = "https://cdn.ardesia.test/c.jpg";
  EXPECT_EQ(current_music_from(with_cover)->cover_url, with_cover.cover_url);
}

TEST(Activity, PageActivityMemberForMember) {
  const auto activity = build_activity(kSettings, {"Classifiche \xC2\xB7 Ardesia", "/classifiche/"},
                                       std::nullopt, kPresenceStart);
  // Compared as text so the member order is checked too.
  EXPECT_EQ(
      activity.dump(),
      R"({"details":"Su Ardesia","state":"Classifiche",)"
      R"("timestamps":{"start":1765000000},)"
      R"("assets":{"large_image":"https://ardesia.test/pwa-icon-512.png","large_text":"Ardesia"},)"
      R"("buttons":[{"label":"Apri la pagina","url":"https://ardesia.test/classifiche/"},)"
      R"({"label":"Entra nel server","url":"https://discord.gg/prova"}]})");
}

TEST(Activity, MusicActivityMemberForMember) {
  const CurrentMusic music{.title = "Brano",
                           .artist = "Artista",
                           .cover_url = "https://cdn.ardesia.test/c.jpg",
                           .times = TrackTimes{1'765'000'050, 1'765'000'250}};
  const auto activity =
      build_activity(kSettings, {"Radio \xC2\xB7 Ardesia", "/radio"}, music, kPresenceStart);
  EXPECT_EQ(activity.dump(),
            R"({"details":"Brano","state":"Artista",)"
            R"("timestamps":{"start":1765000050,"end":1765000250},)"
            R"("assets":{"large_image":"https://cdn.ardesia.test/c.jpg","large_text":"Brano",)"
            R"("small_image":"https://ardesia.test/pwa-icon-512.png",)"
            R"("small_text":"Ardesia )"
            "\xC2\xB7"
            R"( Radio"},)"
            R"("buttons":[{"label":"Apri la pagina","url":"https://ardesia.test/radio"},)"
            R"({"label":"Entra nel server","url":"https://discord.gg/prova"}],"type":2})");
}

TEST(Activity, MusicFallbacks) {
  const CurrentMusic music{
      .title = "Brano", .artist = " \t", .cover_url = std::nullopt, .times = std::nullopt};
  const auto activity = build_activity(kSettings, {"", "/"}, music, kPresenceStart);
  EXPECT_EQ(activity["state"], "Ardesia");
  EXPECT_EQ(activity["timestamps"], Json::object());
  EXPECT_EQ(activity["assets"]["large_image"], "https://ardesia.test/pwa-icon-512.png");
  EXPECT_EQ(activity["assets"]["small_text"], "Ardesia \xC2\xB7 Home");
  EXPECT_EQ(activity["buttons"][0]["url"], "https://ardesia.test/");
}

TEST(Activity, PageButtonFollowsThePath) {
  const std::pair<const char*, Json> cases[] = {
      {"/forum?x=1", {{"label", "Apri la pagina"}, {"url", "https://ardesia.test/forum?x=1"}}},
      {"", {{"label", "Apri la pagina"}, {"url", "https://ardesia.test"}}},
      {"forum", {{"label", "Apri la pagina"}, {"url", "https://ardesia.test"}}},
      {"/tickets?x", {{"label", "Apri il sito"}, {"url", "https://ardesia.test"}}},
      {"/vetrina/mod/3", {{"label", "Apri il sito"}, {"url", "https://ardesia.test"}}},
  };
  for (const auto& [path, button] : cases) {
    for (const auto& music : {std::optional<CurrentMusic>{}, std::optional(playing("Brano"))}) {
      const auto activity = build_activity(kSettings, {"Forum | Ardesia", path}, music, 0);
      EXPECT_EQ(activity["buttons"][0], button) << path;
      EXPECT_EQ(activity["buttons"][1]["label"], "Entra nel server");
    }
  }
}

TEST(Activity, PrivatePageIsNeverNamed) {
  const auto page = build_activity(kSettings, {"Ticket 12 | Ardesia", "/tickets/12"}, std::nullopt,
                                   kPresenceStart);
  EXPECT_EQ(page["state"], "Sul sito");
  const auto music = build_activity(kSettings, {"Ticket 12 | Ardesia", "/tickets/12"},
                                    playing("Brano"), kPresenceStart);
  EXPECT_EQ(music["assets"]["small_text"], "Ardesia \xC2\xB7 Sul sito");
  EXPECT_EQ(music.dump().find("Ticket 12"), std::string::npos);
}

}  // namespace
}  // namespace ardesia::presenza
