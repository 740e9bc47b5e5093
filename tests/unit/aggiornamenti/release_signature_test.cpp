#include "aggiornamenti/release_signature.h"

#include <gtest/gtest.h>

#include "unit/aggiornamenti/minisign_tool.h"

namespace ardesia::aggiornamenti {
namespace {

// The manifest is not signed: a release's signature must name its version,
// or a validly signed old installer would install under any newer manifest.
TEST(ReleaseSignature, NamesExactlyTheManifestsVersionNewerThanTheRunningOne) {
  const testing::MinisignTool signer;
  const testing::MinisignTool stranger;
  const Updater updater{"https://ardesia.test/download/latest.json",
                        parse_minisign_public_key(signer.public_key_base64()).value(),
                        parse_semver("0.5.5").value(), "linux-x86_64"};
  struct Case {
    const char* what;
    std::string manifest_version;
    std::string signature;
    bool taken;
  };
  const std::vector<Case> cases = {
      {"as the release script signs", "0.6.0",
       signer.sign("x", false, "version:0.6.0\tfile:ardesia-0.6.0-x64.exe"), true},
      {"beside minisign's own fields", "0.6.0-rc.1+b7",
       signer.sign("x", false, "timestamp:1765000000\tversion:0.6.0-rc.1+b7\tfile:a"), true},
      {"no version field", "0.6.0", signer.sign("x", false, "timestamp:1765000000\tfile:a"), false},
      {"another version", "0.6.0", signer.sign("x", false, "version:0.5.0"), false},
      {"the same version written otherwise", "0.6.0", signer.sign("x", false, "version:v0.6.0"),
       false},
      {"a prefix of the version", "0.6.0", signer.sign("x", false, "version:0.6"), false},
      {"the field not tab-separated", "0.6.0", signer.sign("x", false, "ardesia version:0.6.0"),
       false},
      {"the running version", "0.5.5", signer.sign("x", false, "version:0.5.5"), false},
      {"an older version", "0.5.4", signer.sign("x", false, "version:0.5.4"), false},
      {"another key", "0.6.0", stranger.sign("x", false, "version:0.6.0"), false},
      {"legacy form", "0.6.0", signer.sign("x", true, "version:0.6.0"), false},
      {"not a signature", "0.6.0", "bm90IGEgc2lnbmF0dXJl", false},
  };
  for (const auto& c : cases) {
    UpdateManifest manifest;
    manifest.version_text = c.manifest_version;
    manifest.version = parse_semver(c.manifest_version).value();
    manifest.url = "https://ardesia.test/download/ardesia.exe";
    manifest.signature = c.signature;
    EXPECT_EQ(release_signature(manifest, updater).has_value(), c.taken) << c.what;
  }
}

}  // namespace
}  // namespace ardesia::aggiornamenti
