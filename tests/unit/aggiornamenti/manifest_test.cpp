#include "aggiornamenti/manifest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/json.h"

namespace ardesia::aggiornamenti {
namespace {

constexpr const char* kTarget = "linux-x86_64";

Json per_platform() {
  return Json::parse(R"({
    "version": "0.6.0",
    "notes": "Novità",
    "pub_date": "2026-12-01T10:00:00Z",
    "platforms": {
      "windows-x86_64": {"url": "https://example.test/Ardesia_0.6.0_x64-setup.exe", "signature": "V0lO"},
      "linux-x86_64": {"url": "https://example.test/ardesia-0.6.0.AppImage", "signature": "TElO"}
    }
  })");
}

Json top_level() {
  return Json::parse(
      R"({"version": "0.6.0", "url": "https://example.test/setup", "signature": "QUxM"})");
}

TEST(Manifest, PerPlatformFormPicksThisPlatform) {
  const auto manifest = parse_manifest(per_platform().dump(), kTarget);
  ASSERT_TRUE(manifest);
  EXPECT_EQ(manifest->version_text, "0.6.0");
  EXPECT_EQ(manifest->version, parse_semver("0.6.0").value());
  EXPECT_EQ(manifest->url, "https://example.test/ardesia-0.6.0.AppImage");
  EXPECT_EQ(manifest->signature, "TElO");
  EXPECT_EQ(manifest->notes, "Novità");
  EXPECT_EQ(manifest->pub_date, "2026-12-01T10:00:00Z");

  const auto windows = parse_manifest(per_platform().dump(), "windows-x86_64");
  ASSERT_TRUE(windows);
  EXPECT_EQ(windows->signature, "V0lO");
}

TEST(Manifest, TopLevelForm) {
  const auto manifest = parse_manifest(top_level().dump(), kTarget);
  ASSERT_TRUE(manifest);
  EXPECT_EQ(manifest->url, "https://example.test/setup");
  EXPECT_EQ(manifest->signature, "QUxM");
  EXPECT_FALSE(manifest->notes);
  EXPECT_FALSE(manifest->pub_date);
}

TEST(Manifest, PlatformsTakePrecedenceOverTopLevelFields) {
  auto both = per_platform();
  both["url"] = "https://example.test/other";
  both["signature"] = "T1RI";
  EXPECT_EQ(parse_manifest(both.dump(), kTarget)->signature, "TElO");
  // ... so a platforms object without this platform is no download at all.
  EXPECT_FALSE(parse_manifest(both.dump(), "linux-aarch64"));
}

TEST(Manifest, NullOptionalFieldsCountAsAbsent) {
  auto manifest = top_level();
  manifest["notes"] = nullptr;
  manifest["pub_date"] = nullptr;
  const auto parsed = parse_manifest(manifest.dump(), kTarget);
  ASSERT_TRUE(parsed);
  EXPECT_FALSE(parsed->notes);
}

TEST(Manifest, MalformedManifestsAreRejected) {
  using Edit = std::function<void(Json&)>;
  const std::vector<std::pair<const char*, Edit>> top_level_edits = {
      {"no version", [](Json& m) { m.erase("version"); }},
      {"numeric version", [](Json& m) { m["version"] = 6; }},
      {"non-semver version", [](Json& m) { m["version"] = "v0.6.0"; }},
      {"short version", [](Json& m) { m["version"] = "0.6"; }},
      {"no url", [](Json& m) { m.erase("url"); }},
      {"no signature", [](Json& m) { m.erase("signature"); }},
      {"empty signature", [](Json& m) { m["signature"] = ""; }},
      {"signature object", [](Json& m) { m["signature"] = Json::object(); }},
      {"plain http url", [](Json& m) { m["url"] = "http://example.test/setup"; }},
      {"relative url", [](Json& m) { m["url"] = "/download/setup"; }},
      {"file url", [](Json& m) { m["url"] = "file:///tmp/setup"; }},
      {"notes not text", [](Json& m) { m["notes"] = Json::array(); }},
      {"pub_date not text", [](Json& m) { m["pub_date"] = 20261201; }},
      {"platforms not an object", [](Json& m) { m["platforms"] = "linux-x86_64"; }},
  };
  for (const auto& [name, edit] : top_level_edits) {
    auto manifest = top_level();
    edit(manifest);
    EXPECT_FALSE(parse_manifest(manifest.dump(), kTarget)) << name;
  }

  const std::vector<std::pair<const char*, Edit>> platform_edits = {
      {"entry not an object", [](Json& e) { e = "https://example.test/x"; }},
      {"entry without url", [](Json& e) { e.erase("url"); }},
      {"entry without signature", [](Json& e) { e.erase("signature"); }},
      {"entry with http url", [](Json& e) { e["url"] = "http://example.test/x"; }},
  };
  for (const auto& [name, edit] : platform_edits) {
    auto manifest = per_platform();
    edit(manifest["platforms"][kTarget]);
    EXPECT_FALSE(parse_manifest(manifest.dump(), kTarget)) << name;
  }

  for (const char* body : {"", "{", "[]", "\"0.6.0\"", "null", "{\"version\": \"0.6.0\",}",
                           "<html>Not found</html>"}) {
    EXPECT_FALSE(parse_manifest(body, kTarget)) << body;
  }
}

// Found by the manifest fuzzer: the download must ask for the URL that was
// checked, written as it was read, not the manifest's own spelling of it.
TEST(Manifest, TheDownloadUrlIsTheOneThatWasChecked) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"hTtps:/Xd/ia%resa.test/a", "https://xd/ia%25resa.test/a"},
      {"HTTPS://Example.TEST/a/../setup", "https://example.test/setup"},
      {"https://example.test/setup", "https://example.test/setup"},
  };
  for (const auto& [given, fetched] : cases) {
    Json manifest = top_level();
    manifest["url"] = given;
    const auto parsed = parse_manifest(manifest.dump(), kTarget);
    ASSERT_TRUE(parsed) << given;
    EXPECT_EQ(parsed->url, fetched) << given;
  }
}

TEST(Manifest, OversizedBodyIsRejectedEvenWhenWellFormed) {
  auto manifest = top_level();
  manifest["notes"] = std::string(kManifestMaxBytes, 'x');
  EXPECT_FALSE(parse_manifest(manifest.dump(), kTarget));
  manifest["notes"] = std::string(kManifestMaxBytes - 200, 'x');
  EXPECT_TRUE(parse_manifest(manifest.dump(), kTarget));
}

}  // namespace
}  // namespace ardesia::aggiornamenti
