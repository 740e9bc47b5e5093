#include "aggiornamenti/semver.h"

#include <gtest/gtest.h>

namespace ardesia::aggiornamenti {
namespace {

SemVer v(const char* text) {
  const auto parsed = parse_semver(text);
  EXPECT_TRUE(parsed) << text;
  return parsed.value_or(SemVer{});
}

TEST(SemVer, PrecedenceTable) {
  // Each pair is strictly ascending.
  const std::vector<std::pair<const char*, const char*>> ascending = {
      {"0.5.5", "0.5.6"},
      {"0.5.5", "0.6.0"},
      {"0.5.5", "1.0.0"},
      {"0.5.9", "0.5.10"},  // numeric, not text, order
      {"0.9.99", "0.10.0"},
      {"1.0.0-alpha", "1.0.0"},  // a pre-release is lower than its release
      {"0.5.6-rc.1", "0.5.6"},
      {"0.5.5", "0.5.6-rc.1"},  // but higher than the release before
      {"1.0.0-alpha", "1.0.0-alpha.1"},
      {"1.0.0-alpha.1", "1.0.0-alpha.beta"},  // numeric identifiers sort first
      {"1.0.0-alpha.beta", "1.0.0-beta"},
      {"1.0.0-beta", "1.0.0-beta.2"},
      {"1.0.0-beta.2", "1.0.0-beta.11"},
      {"1.0.0-beta.11", "1.0.0-rc.1"},
      {"1.0.0-RC", "1.0.0-rc"},  // ASCII order
      {"18446744073709551614.0.0", "18446744073709551615.0.0"},
  };
  for (const auto& [lower, higher] : ascending) {
    EXPECT_LT(v(lower), v(higher)) << lower << " < " << higher;
    EXPECT_GT(v(higher), v(lower)) << higher << " > " << lower;
  }
}

TEST(SemVer, EqualPrecedence) {
  const std::vector<std::pair<const char*, const char*>> equal = {
      {"0.5.5", "0.5.5"},
      {"0.5.5", "0.5.5+build.7"},  // build metadata does not count
      {"1.0.0-rc.1+a", "1.0.0-rc.1+b"},
  };
  for (const auto& [a, b] : equal) EXPECT_EQ(v(a), v(b)) << a << " == " << b;
}

TEST(SemVer, RejectsWhatIsNotSemver) {
  for (const char* text : {"",
                           "0.5",
                           "0.5.5.1",
                           "v0.5.5",
                           " 0.5.5",
                           "0.5.5 ",
                           "01.5.5",
                           "0.05.5",
                           "0.5.05",
                           "a.b.c",
                           "0.5.5-",
                           "0.5.5+",
                           "0.5.5-rc..1",
                           "0.5.5-01",
                           "0.5.5-rc_1",
                           "0.5.5+bu!ld",
                           "-1.0.0",
                           "1.0.0-é",
                           "18446744073709551616.0.0",
                           "0.5.5\n"}) {
    EXPECT_FALSE(parse_semver(text)) << '"' << text << '"';
  }
}

TEST(SemVer, KeepsPartsAndCore) {
  const auto version = v("10.20.30-rc.1.x-y+build.0012");
  EXPECT_EQ(version.major, 10u);
  EXPECT_EQ(version.minor, 20u);
  EXPECT_EQ(version.patch, 30u);
  EXPECT_EQ(version.pre_release, (std::vector<std::string>{"rc", "1", "x-y"}));
  EXPECT_EQ(version.build, "build.0012");
  EXPECT_EQ(version.core_text(), "10.20.30");
}

}  // namespace
}  // namespace ardesia::aggiornamenti
