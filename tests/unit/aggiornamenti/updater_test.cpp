#include "aggiornamenti/updater.h"

#include <gtest/gtest.h>

#include <functional>

#include "lib/config.h"
#include "unit/aggiornamenti/minisign_tool.h"

namespace ardesia::aggiornamenti {
namespace {

class BuildUpdater : public ::testing::Test {
 protected:
  BuildUpdater() {
    config.site_origin = "https://ardesia.test";
    config.version = "0.5.5";
    config.updater_pubkey = tool.public_key_base64();
  }
  testing::MinisignTool tool;
  Config config;
};

TEST_F(BuildUpdater, FromAWorkingConfiguration) {
  const auto updater = build_updater(config, "linux-x86_64");
  ASSERT_TRUE(updater);
  EXPECT_EQ(updater->endpoint, "https://ardesia.test/download/latest.json");
  EXPECT_EQ(updater->running.core_text(), "0.5.5");
  EXPECT_EQ(updater->target, "linux-x86_64");
}

TEST_F(BuildUpdater, FailsOnAnyBrokenSetting) {
  const std::vector<std::pair<const char*, std::function<void(Config&)>>> cases = {
      {"placeholder empty key", [](Config& c) { c.updater_pubkey = ""; }},
      {"bare key line instead of the file text",
       [](Config& c) {
         c.updater_pubkey = "RWQf6LRCGA9i53mlYecO4IzT51TGPpvWucNSCh1CBM0QTaLn73Y7GFO3";
       }},
      {"plain http origin", [](Config& c) { c.site_origin = "http://ardesia.test"; }},
      {"running version not semver", [](Config& c) { c.version = "0.5"; }},
  };
  for (const auto& [name, edit] : cases) {
    auto broken = config;
    edit(broken);
    EXPECT_FALSE(build_updater(broken, "linux-x86_64")) << name;
  }
  EXPECT_FALSE(build_updater(config, "")) << "no target";
}

TEST(DownloadFileName, KeepsOnlyPlainNames) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"https://x.test/download/Ardesia_0.6.0_x64-setup.exe", "Ardesia_0.6.0_x64-setup.exe"},
      {"https://x.test/a/ardesia.AppImage?token=1", "ardesia.AppImage"},
      {"https://x.test/a/%2e%2e%2fevil", "aggiornamento"},
      {"https://x.test/a/../../etc/passwd", "passwd"},
      {"https://x.test/a/.hidden", "aggiornamento"},
      {"https://x.test/", "aggiornamento"},
      {"https://x.test/a/na me.exe", "aggiornamento"},
      {"not a url", "aggiornamento"},
  };
  for (const auto& [url, name] : cases) EXPECT_EQ(download_file_name(url), name) << url;
}

}  // namespace
}  // namespace ardesia::aggiornamenti
