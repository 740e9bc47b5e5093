#include "media/music_report.h"

#include <gtest/gtest.h>

#include <limits>

namespace ardesia::media {
namespace {

constexpr std::int64_t kNow = 1'765'000'000;
constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
constexpr auto kMax = std::numeric_limits<std::int64_t>::max();

struct TimesCase {
  const char* name;
  std::int64_t wall_ms;
  double durata;
  double avanzamento;
  std::int64_t start;
  std::int64_t end;
};

const TimesCase kTimes[] = {
    {"quarter_of_200s", kNow * 1000, 200, 0.25, kNow - 50, kNow + 150},
    {"fraction_of_a_second_truncated", kNow * 1000 + 999, 200, 0.25, kNow - 50, kNow + 150},
    {"at_the_start", kNow * 1000, 90, 0, kNow, kNow + 90},
    {"at_the_end", kNow * 1000, 90, 1, kNow - 90, kNow},
    {"clock_before_1970_counts_as_zero", -5000, 200, 0.25, -50, 150},
    {"negative_start_truncated_toward_zero", 0, 200, 0.0025, 0, 199},
    {"huge_duration_saturates", kNow * 1000, 1e300, 0.5, kMin, kMax},
    {"huge_duration_not_started", kNow * 1000, 1e300, 0, kNow, kMax},
};

TEST(MusicReport, TimesPlaceTheTrackAroundNow) {
  for (const auto& row : kTimes) {
    const StatoMusica stato{"Brano", "Autore", true, "", 0.5, row.avanzamento, row.durata};
    const auto report = music_report_for(stato, row.wall_ms);
    ASSERT_TRUE(report.times.has_value()) << row.name;
    EXPECT_EQ(report.times->start, row.start) << row.name;
    EXPECT_EQ(report.times->end, row.end) << row.name;
  }
}

TEST(MusicReport, CarriesTheRecordsTextsAndPlayState) {
  const StatoMusica stato{"Brano", "Autore", false, "https://cdn.example/c.png", 1, 0.5, 0};
  const auto report = music_report_for(stato, kNow * 1000);
  EXPECT_EQ(report.title, "Brano");
  EXPECT_EQ(report.artist, "Autore");
  EXPECT_EQ(report.cover_url, "https://cdn.example/c.png");
  EXPECT_FALSE(report.playing);
  EXPECT_FALSE(report.times.has_value());  // no duration, no times
}

TEST(SaturatingSeconds, TruncatesTowardZeroWithinTheRange) {
  EXPECT_EQ(saturating_seconds(1.9), 1);
  EXPECT_EQ(saturating_seconds(-1.9), -1);
  EXPECT_EQ(saturating_seconds(9.3e18), kMax);
  EXPECT_EQ(saturating_seconds(-9.3e18), kMin);
  EXPECT_EQ(saturating_seconds(-9223372036854775808.0), kMin);
  EXPECT_EQ(saturating_seconds(std::numeric_limits<double>::infinity()), kMax);
  EXPECT_EQ(saturating_seconds(std::numeric_limits<double>::quiet_NaN()), 0);
}

}  // namespace
}  // namespace ardesia::media
