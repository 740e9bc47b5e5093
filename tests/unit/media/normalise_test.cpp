#include "media/normalise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace ardesia::media {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

ReportedMedia base_report() {
  return {"Brano", "Autore", true, "https://cdn.example/c.png", 0.5, 0.25, 200.0};
}

std::string repeat(const std::string& piece, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

std::string https_url_of_bytes(std::size_t bytes) {
  const std::string head = "https://cdn.example/";
  return head + std::string(bytes - head.size(), 'a');
}

struct NormaliseCase {
  const char* name;
  std::function<void(ReportedMedia&)> change;
  std::function<void(StatoMusica&)> expected_change;
};

class NormaliseTable : public ::testing::TestWithParam<NormaliseCase> {};

TEST_P(NormaliseTable, StoresOnlyValuesWithinTheRecordInvariants) {
  ReportedMedia reported = base_report();
  GetParam().change(reported);
  StatoMusica expected{"Brano", "Autore", true, "https://cdn.example/c.png", 0.5, 0.25, 200.0};
  GetParam().expected_change(expected);

  const StatoMusica stato = normalise_report(reported);

  EXPECT_EQ(stato, expected);
  EXPECT_TRUE(std::isfinite(stato.volume) && std::isfinite(stato.avanzamento) &&
              std::isfinite(stato.durata));
}

const NormaliseCase kCases[] = {
    {"unchanged", [](ReportedMedia&) {}, [](StatoMusica&) {}},
    {"title_250_chars_cut_to_200", [](ReportedMedia& r) { r.title = std::string(250, 't'); },
     [](StatoMusica& s) { s.titolo = std::string(200, 't'); }},
    {"title_200_two_byte_chars_whole", [](ReportedMedia& r) { r.title = repeat("è", 200); },
     [](StatoMusica& s) { s.titolo = repeat("è", 200); }},
    {"title_201_four_byte_chars_cut_on_a_char",
     [](ReportedMedia& r) { r.title = repeat("\xF0\x9F\x8E\xB5", 201); },
     [](StatoMusica& s) { s.titolo = repeat("\xF0\x9F\x8E\xB5", 200); }},
    {"title_mixed_widths_counted_in_chars",
     [](ReportedMedia& r) { r.title = repeat("a\xE2\x99\xAA", 150); },
     [](StatoMusica& s) { s.titolo = repeat("a\xE2\x99\xAA", 100); }},
    {"artist_250_chars_cut_to_200", [](ReportedMedia& r) { r.artist = std::string(250, 'x'); },
     [](StatoMusica& s) { s.artista = std::string(200, 'x'); }},
    {"empty_texts_stay_empty", [](ReportedMedia& r) { r.title = r.artist = ""; },
     [](StatoMusica& s) { s.titolo = s.artista = ""; }},
    {"paused", [](ReportedMedia& r) { r.playing = false; },
     [](StatoMusica& s) { s.suona = false; }},
    {"cover_plain_http_dropped", [](ReportedMedia& r) { r.artwork = "http://cdn.example/c.png"; },
     [](StatoMusica& s) { s.copertina = ""; }},
    {"cover_empty", [](ReportedMedia& r) { r.artwork = ""; },
     [](StatoMusica& s) { s.copertina = ""; }},
    {"cover_600_bytes_dropped", [](ReportedMedia& r) { r.artwork = https_url_of_bytes(600); },
     [](StatoMusica& s) { s.copertina = ""; }},
    {"cover_599_bytes_kept", [](ReportedMedia& r) { r.artwork = https_url_of_bytes(599); },
     [](StatoMusica& s) { s.copertina = https_url_of_bytes(599); }},
    {"cover_javascript_dropped", [](ReportedMedia& r) { r.artwork = "javascript:alert(1)"; },
     [](StatoMusica& s) { s.copertina = ""; }},
    {"cover_data_url_dropped",
     [](ReportedMedia& r) { r.artwork = "data:image/png;base64,iVBORw0KGgo="; },
     [](StatoMusica& s) { s.copertina = ""; }},
    {"cover_scheme_compared_byte_for_byte",
     [](ReportedMedia& r) { r.artwork = "HTTPS://cdn.example/c.png"; },
     [](StatoMusica& s) { s.copertina = ""; }},
    // The engine's reading, which takes a backslash for a slash.
    {"cover_backslash_read_as_the_engine_does",
     [](ReportedMedia& r) { r.artwork = "https://cdn.example\\@evil.example/c.png"; },
     [](StatoMusica& s) { s.copertina = "https://cdn.example/@evil.example/c.png"; }},
    {"cover_backslashes_in_the_path",
     [](ReportedMedia& r) { r.artwork = "https://cdn.example/a\\b.png"; },
     [](StatoMusica& s) { s.copertina = "https://cdn.example/a/b.png"; }},
    {"cover_unparsable_dropped", [](ReportedMedia& r) { r.artwork = "https://[nope/c.png"; },
     [](StatoMusica& s) { s.copertina = ""; }},
    {"cover_https_prefix_inside_dropped",
     [](ReportedMedia& r) { r.artwork = " https://cdn.example/c.png"; },
     [](StatoMusica& s) { s.copertina = ""; }},
    {"volume_above_one", [](ReportedMedia& r) { r.volume = 1.7; },
     [](StatoMusica& s) { s.volume = 1.0; }},
    {"volume_negative", [](ReportedMedia& r) { r.volume = -0.2; },
     [](StatoMusica& s) { s.volume = 0.0; }},
    {"volume_missing", [](ReportedMedia& r) { r.volume.reset(); },
     [](StatoMusica& s) { s.volume = 0.0; }},
    {"volume_nan", [](ReportedMedia& r) { r.volume = kNaN; },
     [](StatoMusica& s) { s.volume = 0.0; }},
    {"volume_infinite", [](ReportedMedia& r) { r.volume = kInf; },
     [](StatoMusica& s) { s.volume = 0.0; }},
    {"volume_minus_infinite", [](ReportedMedia& r) { r.volume = -kInf; },
     [](StatoMusica& s) { s.volume = 0.0; }},
    {"seek_above_one", [](ReportedMedia& r) { r.seek = 1.2; },
     [](StatoMusica& s) { s.avanzamento = 1.0; }},
    {"seek_missing", [](ReportedMedia& r) { r.seek.reset(); },
     [](StatoMusica& s) { s.avanzamento = 0.0; }},
    {"seek_nan", [](ReportedMedia& r) { r.seek = kNaN; },
     [](StatoMusica& s) { s.avanzamento = 0.0; }},
    {"seek_huge", [](ReportedMedia& r) { r.seek = 1e308; },
     [](StatoMusica& s) { s.avanzamento = 1.0; }},
    {"duration_negative", [](ReportedMedia& r) { r.duration = -5.0; },
     [](StatoMusica& s) { s.durata = 0.0; }},
    {"duration_missing", [](ReportedMedia& r) { r.duration.reset(); },
     [](StatoMusica& s) { s.durata = 0.0; }},
    {"duration_infinite", [](ReportedMedia& r) { r.duration = kInf; },
     [](StatoMusica& s) { s.durata = 0.0; }},
    {"duration_nan", [](ReportedMedia& r) { r.duration = kNaN; },
     [](StatoMusica& s) { s.durata = 0.0; }},
    {"duration_huge_kept", [](ReportedMedia& r) { r.duration = 1e300; },
     [](StatoMusica& s) { s.durata = 1e300; }},
    {"duration_tiny_kept", [](ReportedMedia& r) { r.duration = 5e-324; },
     [](StatoMusica& s) { s.durata = 5e-324; }},
};

INSTANTIATE_TEST_SUITE_P(Media, NormaliseTable, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Normalise, NegativeZeroBecomesPlainZero) {
  ReportedMedia reported = base_report();
  reported.volume = -0.0;
  reported.seek = -0.0;
  const StatoMusica stato = normalise_report(reported);
  EXPECT_FALSE(std::signbit(stato.volume));
  EXPECT_FALSE(std::signbit(stato.avanzamento));
}

}  // namespace
}  // namespace ardesia::media
