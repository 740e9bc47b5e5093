#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "media/json_numbers.h"
#include "media/stato_musica.h"

namespace ardesia::media {
namespace {

double read_back(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

struct NumberCase {
  double value;
  const char* json;
  const char* plain;
};

// 0.3990535792111016 and 488.3653625685902 are values the usual JSON writer
// prints with one digit too many.
const NumberCase kNumbers[] = {
    {0.0, "0.0", "0"},
    {1.0, "1.0", "1"},
    {0.5, "0.5", "0.5"},
    {0.37, "0.37", "0.37"},
    {3725.0, "3725.0", "3725"},
    {0.1 + 0.2, "0.30000000000000004", "0.30000000000000004"},
    {0.3990535792111016, "0.3990535792111016", "0.3990535792111016"},
    {488.3653625685902, "488.3653625685902", "488.3653625685902"},
    {1e-7, "1e-07", "0.0000001"},
    {1.5e-10, "1.5e-10", "0.00000000015"},
    {1e300, "1e+300", nullptr},
};

TEST(JsonNumbers, ShortestFormsWithPointZeroOrPlainDecimal) {
  for (const auto& row : kNumbers) {
    SCOPED_TRACE(row.json);
    EXPECT_EQ(json_number_text(row.value), row.json);
    if (row.plain != nullptr) {
      EXPECT_EQ(plain_decimal_text(row.value), row.plain);
    }
  }
}

TEST(JsonNumbers, PlainDecimalNeverHasAnExponentAndReadsBack) {
  for (const double value : {5e-324, 2.2250738585072014e-308, 1e-20, 0.999999999999999, 1e22}) {
    const std::string text = plain_decimal_text(value);
    EXPECT_EQ(text.find_first_not_of("0123456789."), std::string::npos) << text;
    EXPECT_EQ(read_back(text), value) << text;
  }
}

TEST(JsonNumbers, EveryFractionReadsBackExactly) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> fraction(0.0, 1.0);
  for (int i = 0; i < 20000; ++i) {
    const double value = fraction(random);
    ASSERT_EQ(read_back(json_number_text(value)), value);
    ASSERT_EQ(read_back(plain_decimal_text(value)), value);
  }
}

TEST(MusicaJson, DefaultRecordHasSevenKeysInOrderWithPointZeroNumbers) {
  EXPECT_EQ(musica_json_text(StatoMusica{}),
            R"({"titolo":"","artista":"","suona":false,"copertina":"","volume":0.0,)"
            R"("avanzamento":0.0,"durata":0.0})");
}

TEST(MusicaJson, TextsAreEscapedAndReadBackUnchanged) {
  const StatoMusica stato{"Il \"brano\"\\\n\t\x01 è ♪ 🎵",
                          "</script><b>",
                          true,
                          "https://cdn.example/c.png?a=1&b='x'",
                          1.0,
                          0.5,
                          3725.0};
  const std::string text = musica_json_text(stato);
  EXPECT_EQ(text, R"({"titolo":"Il \"brano\"\\\n\t\u0001 è ♪ 🎵","artista":"</script><b>",)"
                  R"("suona":true,"copertina":"https://cdn.example/c.png?a=1&b='x'",)"
                  R"("volume":1.0,"avanzamento":0.5,"durata":3725.0})");

  const Json parsed = Json::parse(text);
  EXPECT_EQ(parsed["titolo"], stato.titolo);
  EXPECT_EQ(parsed["artista"], stato.artista);
}

TEST(MusicaJson, ValueFormMatchesTheTextForm) {
  const StatoMusica stato{"Brano", "Autore", true, "", 0.37, 0.3990535792111016, 200.0};
  const Json value = musica_json(stato);
  std::vector<std::string> keys;
  for (const auto& item : value.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"titolo", "artista", "suona", "copertina", "volume",
                                            "avanzamento", "durata"}));
  EXPECT_EQ(value, Json::parse(musica_json_text(stato)));
  EXPECT_EQ(value["avanzamento"].get<double>(), 0.3990535792111016);
}

}  // namespace
}  // namespace ardesia::media
