// The Store package's manifest against the program: the names it declares
// are the ones the program builds on (generated header, read from
// packaging/msix/AppxManifest.xml).
#include <gtest/gtest.h>

#include <string>

#include "base/package_names.h"
#include "lib/deep_links.h"
#include "lib/setup.h"
#include "manifest_names.h"
#include "notifiche/toast_content.h"

namespace ardesia {
namespace {

namespace manifest = testing::manifest;

TEST(PackageManifestTest, DeclaresTheNamesTheProgramUses) {
  EXPECT_EQ(manifest::kApplicationId, package_names::kApplicationId);
  EXPECT_EQ(manifest::kStartupTaskId, package_names::kStartupTaskId);
  EXPECT_EQ(manifest::kProtocol, std::string(kLinkScheme));
}

TEST(PackageManifestTest, ToastsGoUnderThePackagedApplication) {
  // Windows shows a packaged program's toasts under "<family>!<application id>".
  EXPECT_EQ(notifiche::toast_app_id(std::string("Ardesia.Desktop_abc123"), "it.ardesia.desktop"),
            std::string("Ardesia.Desktop_abc123!") + manifest::kApplicationId);
}

TEST(PackageManifestTest, TheStartAtSignInIsHidden) {
  EXPECT_TRUE(hidden_start({"ardesia.exe", manifest::kStartupTaskParameters}));
}

TEST(PackageManifestTest, ALinkArrivesAsTheProgramsOneArgument) {
  // "%1" quoted: a link with spaces or quotes in it stays one argument, the
  // one the launch scan looks for.
  EXPECT_EQ(std::string(manifest::kProtocolParameters), "\"%1\"");
  EXPECT_EQ(first_link_argument({"ardesia.exe", std::string(kLinkPrefix) + "forum/1"}), 1u);
}

}  // namespace
}  // namespace ardesia
