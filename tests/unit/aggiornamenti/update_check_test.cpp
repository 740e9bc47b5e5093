#include "aggiornamenti/update_check.h"

#include <gtest/gtest.h>

#include "fakes/fake_shell.h"
#include "lib/app.h"
#include "unit/aggiornamenti/minisign_tool.h"

namespace ardesia::aggiornamenti {
namespace {

using testing::MinisignTool;

constexpr const char* kInstallerUrl = "https://ardesia.test/download/ardesia-0.6.0.AppImage";
const std::string kInstaller = "#!/bin/sh\necho installer 0.6.0\n";

Config test_config(const std::string& pubkey) {
  Config config;
  config.site_origin = "https://ardesia.test";
  config.version = "0.5.5";
  config.updater_pubkey = pubkey;
  return config;
}

std::string manifest(const std::string& version, const std::string& signature) {
  return Json{{"version", version},
              {"platforms", {{"linux-x86_64", {{"url", kInstallerUrl}, {"signature", signature}}}}}}
      .dump();
}

std::vector<std::string> titles(const UpdateReport& report) {
  std::vector<std::string> result;
  for (const auto& notice : report.notices) result.push_back(notice.title);
  return result;
}

class UpdateCheck : public ::testing::TestWithParam<bool> {
 protected:
  static void SetUpTestSuite() {
    signer_ = new MinisignTool;
    stranger_ = new MinisignTool;
  }
  static void TearDownTestSuite() {
    delete signer_;
    delete stranger_;
  }

  bool manual() const { return GetParam(); }
  void check() {
    update_check(app, manual(), [this](const UpdateReport& r) {
      ++reports;
      report = r;
    });
  }
  // Titles the member sees: the manual-only ones are dropped for scheduled checks.
  std::vector<std::string> seen(std::vector<std::string> manual_titles,
                                const std::vector<std::string>& always) const {
    return manual() ? manual_titles : always;
  }
  bool temp_folder_empty() const { return std::filesystem::is_empty(shell.paths.temp_dir()); }
  // Runs a check up to the download of a newer version signed with `signature`.
  void reach_download(const std::string& signature) {
    check();
    shell.http.answer(manifest("0.6.0", signature));
    ASSERT_EQ(shell.http.requests.size(), 2u);
  }

  static inline MinisignTool* signer_ = nullptr;
  static inline MinisignTool* stranger_ = nullptr;
  ardesia::testing::FakeShell shell;
  App app{test_config(signer_->public_key_base64()), shell.ports()};
  UpdateReport report;
  int reports = 0;
};

TEST_P(UpdateCheck, AsksForTheManifestAtTheEndpoint) {
  check();
  ASSERT_EQ(shell.http.requests.size(), 1u);
  const auto& request = shell.http.requests[0];
  EXPECT_EQ(request.url, "https://ardesia.test/download/latest.json");
  EXPECT_GT(request.max_bytes, 0u);
  EXPECT_GT(request.stall_timeout_ms, 0);
  EXPECT_EQ(reports, 0) << "the check must not block on the network";
}

TEST_P(UpdateCheck, UnreachableOrUnreadableManifestIsACheckFailure) {
  for (const std::optional<std::string>& body :
       {std::optional<std::string>{}, std::optional<std::string>{"{not json"},
        std::optional<std::string>{manifest("latest", "sig")},
        std::optional<std::string>{R"({"version": "0.6.0"})"}}) {
    reports = 0;
    check();
    shell.http.answer(body);
    ASSERT_EQ(reports, 1);
    EXPECT_EQ(report.outcome, UpdateOutcome::CheckFailed);
    EXPECT_EQ(titles(report), seen({"Controllo non riuscito"}, {}));
  }
  EXPECT_EQ(shell.http.requests.size(), 4u) << "nothing is downloaded";
}

TEST_P(UpdateCheck, EqualOrLowerVersionIsNoUpdate) {
  for (const char* version : {"0.5.5", "0.5.4", "0.5.5+other.build", "0.5.5-rc.9", "0.1.0"}) {
    reports = 0;
    check();
    shell.http.answer(manifest(version, signer_->sign(kInstaller)));
    ASSERT_EQ(reports, 1);
    EXPECT_EQ(report.outcome, UpdateOutcome::UpToDate) << version;
    EXPECT_EQ(titles(report), seen({"Ardesia è aggiornata"}, {})) << version;
    if (manual()) {
      EXPECT_EQ(report.notices[0].body, "Hai già l'ultima versione (0.5.5).");
    }
  }
  EXPECT_EQ(shell.http.requests.size(), 5u) << "nothing is downloaded";
  EXPECT_TRUE(shell.installer.installed.empty());
}

TEST_P(UpdateCheck, NewerSignedVersionIsInstalledThenTheAppRestarts) {
  for (const bool legacy : {false, true}) {
    reports = 0;
    shell.http.requests.clear();
    shell.installer.installed.clear();
    shell.lifecycle.restarts = 0;
    reach_download(signer_->sign(kInstaller, legacy));
    EXPECT_EQ(reports, 0) << "the check is still going";
    const auto& download = shell.http.requests[1];
    EXPECT_EQ(download.url, kInstallerUrl);
    EXPECT_EQ(download.accept, "application/octet-stream");
    shell.http.answer(kInstaller);

    ASSERT_EQ(shell.installer.installed, std::vector<std::string>{kInstaller});
    EXPECT_FALSE(temp_folder_empty()) << "the file stays until the install ends";
    EXPECT_EQ(shell.lifecycle.restarts, 0);
    shell.installer.finish(true);

    EXPECT_EQ(shell.lifecycle.restarts, 1);
    ASSERT_EQ(reports, 1);
    EXPECT_EQ(report.outcome, UpdateOutcome::Restarting);
    EXPECT_EQ(titles(report), std::vector<std::string>{"Ardesia si sta aggiornando"});
    EXPECT_EQ(report.notices[0].body,
              "Arriva la versione 0.6.0: l'app si riapre da sola tra poco.");
    EXPECT_TRUE(temp_folder_empty());
  }
}

TEST_P(UpdateCheck, DownloadThatDoesNotVerifyIsNeverInstalled) {
  const std::vector<std::pair<const char*, std::optional<std::string>>> downloads = {
      {"tampered", "#!/bin/sh\necho installer 0.6.1\n"},
      {"truncated", kInstaller.substr(0, 10)},
      {"empty", ""},
      {"download failed", std::nullopt},
  };
  for (const auto& [name, body] : downloads) {
    reports = 0;
    shell.http.requests.clear();
    reach_download(signer_->sign(kInstaller));
    shell.http.answer(body);
    ASSERT_EQ(reports, 1) << name;
    EXPECT_EQ(report.outcome, UpdateOutcome::UpdateFailed) << name;
    EXPECT_EQ(titles(report), seen({"Ardesia si sta aggiornando", "Aggiornamento non riuscito"},
                                   {"Ardesia si sta aggiornando"}))
        << name;
    EXPECT_TRUE(temp_folder_empty()) << name;
  }
  EXPECT_TRUE(shell.installer.installed.empty());
  EXPECT_EQ(shell.lifecycle.restarts, 0);
}

TEST_P(UpdateCheck, SignatureFromAnotherKeyOrMalformedIsRefusedBeforeDownloading) {
  for (const auto& signature : {stranger_->sign(kInstaller), std::string("bm90IGEgc2lnbmF0dXJl")}) {
    reports = 0;
    shell.http.requests.clear();
    check();
    shell.http.answer(manifest("0.6.0", signature));
    ASSERT_EQ(reports, 1);
    EXPECT_EQ(report.outcome, UpdateOutcome::UpdateFailed);
    EXPECT_EQ(shell.http.requests.size(), 1u) << "no download";
    EXPECT_EQ(titles(report), seen({"Ardesia si sta aggiornando", "Aggiornamento non riuscito"},
                                   {"Ardesia si sta aggiornando"}));
  }
}

TEST_P(UpdateCheck, FailedInstallIsReportedAndNothingRestarts) {
  reach_download(signer_->sign(kInstaller));
  shell.http.answer(kInstaller);
  shell.installer.finish(false);
  ASSERT_EQ(reports, 1);
  EXPECT_EQ(report.outcome, UpdateOutcome::UpdateFailed);
  EXPECT_EQ(titles(report), seen({"Ardesia si sta aggiornando", "Aggiornamento non riuscito"},
                                 {"Ardesia si sta aggiornando"}));
  EXPECT_EQ(shell.lifecycle.restarts, 0);
  EXPECT_TRUE(temp_folder_empty());
}

TEST_P(UpdateCheck, TwoChecksAtOnceEachActOnTheirOwn) {
  std::vector<UpdateOutcome> outcomes;
  update_check(app, manual(), [&](const UpdateReport& r) { outcomes.push_back(r.outcome); });
  update_check(app, manual(), [&](const UpdateReport& r) { outcomes.push_back(r.outcome); });
  shell.http.answer(std::nullopt);
  shell.http.answer(manifest("0.5.5", "c2ln"));
  EXPECT_EQ(outcomes, (std::vector{UpdateOutcome::CheckFailed, UpdateOutcome::UpToDate}));
}

TEST_P(UpdateCheck, StoreEditionNeverChecks) {
  shell.package_identity.name = "Ardesia_8wekyb3d8bbwe";
  check();
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(report.outcome, UpdateOutcome::Skipped);
  EXPECT_TRUE(shell.http.requests.empty());
}

TEST_P(UpdateCheck, BrokenConfigurationStopsWithoutAWord) {
  ardesia::testing::FakeShell other;
  App broken(test_config(""), other.ports());
  UpdateReport seen_report;
  update_check(broken, manual(), [&](const UpdateReport& r) { seen_report = r; });
  EXPECT_EQ(seen_report.outcome, UpdateOutcome::Skipped);
  EXPECT_TRUE(seen_report.notices.empty());
  EXPECT_TRUE(other.http.requests.empty());
}

INSTANTIATE_TEST_SUITE_P(ManualAndScheduled, UpdateCheck, ::testing::Values(true, false),
                         [](const auto& test_param) {
                           return test_param.param ? "Manual" : "Scheduled";
                         });

}  // namespace
}  // namespace ardesia::aggiornamenti
