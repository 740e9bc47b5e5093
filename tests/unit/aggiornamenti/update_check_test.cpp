#include "aggiornamenti/update_check.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "aggiornamenti/install_record.h"
#include "lib/app_files.h"

#include "base/labels.h"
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

std::string manifest(const std::string& version, const std::string& signature,
                     const std::string& url = kInstallerUrl) {
  return Json{{"version", version},
              {"platforms", {{"linux-x86_64", {{"url", url}, {"signature", signature}}}}}}
      .dump();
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
  // Starts a check and returns the number of toasts shown before it.
  std::size_t check() {
    const auto before = shell.notifications.shown().size();
    update_check(app, manual());
    return before;
  }
  // Titles of the toasts shown since `from`, oldest first.
  std::vector<std::string> titles_since(std::size_t from) const {
    std::vector<std::string> result;
    const auto shown = shell.notifications.shown();
    for (auto i = from; i < shown.size(); ++i) result.push_back(shown[i].toast.title);
    return result;
  }
  std::string last_body() const { return shell.notifications.shown().back().toast.body; }
  // The member sees the manual-only toasts only when they asked for the check.
  std::vector<std::string> expected(std::vector<std::string> manual_titles,
                                    std::vector<std::string> scheduled_titles) const {
    return manual() ? manual_titles : scheduled_titles;
  }
  bool temp_folder_empty() const { return std::filesystem::is_empty(shell.paths.temp_dir()); }
  // A release's signature as the release script makes it: its trusted
  // comment names the version. `stamp` tells two signings apart.
  static std::string release_signature(const std::string& version = "0.6.0",
                                       const std::string& content = kInstaller,
                                       int stamp = 1765000000) {
    return signer_->sign(content, false,
                         "timestamp:" + std::to_string(stamp) + "\tfile:ardesia-" + version +
                             ".AppImage\tversion:" + version);
  }
  // Runs a check up to the download of a newer version signed with `signature`.
  std::size_t reach_download(const std::string& signature = release_signature(),
                             const std::string& version = "0.6.0") {
    const auto before = check();
    const auto requests = shell.http.requests.size();
    shell.http.answer(manifest(version, signature));
    EXPECT_EQ(shell.http.requests.size(), requests + 1) << "the download follows";
    return before;
  }
  // Answers the download. A file is verified on a worker thread, which posts
  // its answer to the UI thread; that answer is run here.
  void answer_download(const std::optional<std::string>& body) {
    const auto posted = shell.ui.pending();
    shell.http.answer(body);
    if (!body) return;
    ASSERT_TRUE(shell.ui.wait_for_pending(posted + 1, std::chrono::seconds(30)))
        << "the verification ends";
    shell.ui.run_all();
  }
  // Whether a check of `manifest_text` downloads something.
  bool downloads(const std::string& manifest_text) {
    check();
    const auto requests = shell.http.requests.size();
    shell.http.answer(manifest_text);
    const bool downloading = shell.http.requests.size() > requests;
    if (downloading) shell.http.answer(std::nullopt);  // the next case starts clean
    return downloading;
  }

  static inline MinisignTool* signer_ = nullptr;
  static inline MinisignTool* stranger_ = nullptr;
  ardesia::testing::FakeShell shell;
  App app{test_config(signer_->public_key_base64()), shell.ports()};
};

TEST_P(UpdateCheck, AsksForTheManifestAtTheEndpointWithoutWaiting) {
  check();
  ASSERT_EQ(shell.http.requests.size(), 1u);
  const auto& request = shell.http.requests[0];
  EXPECT_EQ(request.url, "https://ardesia.test/download/latest.json");
  EXPECT_GT(request.max_bytes, 0u);
  EXPECT_GT(request.stall_timeout_ms, 0);
  EXPECT_EQ(shell.http.pending(), 1u) << "the answer comes later, on the UI thread";
}

TEST_P(UpdateCheck, UnreachableOrUnreadableManifestIsACheckFailure) {
  for (const std::optional<std::string>& body :
       {std::optional<std::string>{}, std::optional<std::string>{"{not json"},
        std::optional<std::string>{manifest("latest", "sig")},
        std::optional<std::string>{R"({"version": "0.6.0"})"}}) {
    const auto before = check();
    shell.http.answer(body);
    EXPECT_EQ(titles_since(before), expected({"Controllo non riuscito"}, {})) << body.value_or("-");
  }
  EXPECT_EQ(shell.http.requests.size(), 4u) << "nothing is downloaded";
}

TEST_P(UpdateCheck, EqualOrLowerVersionIsNoUpdate) {
  for (const char* version : {"0.5.5", "0.5.4", "0.5.5+other.build", "0.5.5-rc.9", "0.1.0"}) {
    const auto before = check();
    shell.http.answer(manifest(version, signer_->sign(kInstaller)));
    EXPECT_EQ(titles_since(before), expected({"Ardesia è aggiornata"}, {})) << version;
    if (manual()) {
      EXPECT_EQ(last_body(), "Hai già l'ultima versione (0.5.5).");
    }
  }
  EXPECT_EQ(shell.http.requests.size(), 5u) << "nothing is downloaded";
  EXPECT_TRUE(shell.installer.installed.empty());
}

TEST_P(UpdateCheck, NewerSignedVersionIsInstalledThenTheAppRestarts) {
  const auto before = reach_download();
  EXPECT_EQ(titles_since(before), std::vector<std::string>{"Ardesia si sta aggiornando"});
  EXPECT_EQ(last_body(), "Arriva la versione 0.6.0: l'app si riapre da sola tra poco.");
  const auto& download = shell.http.requests.back();
  EXPECT_EQ(download.url, kInstallerUrl);
  EXPECT_EQ(download.accept, "application/octet-stream");
  EXPECT_EQ(download.max_bytes, 512ull * 1024 * 1024) << "refused before and while it arrives";
  const auto posted = shell.ui.pending();
  shell.http.answer(kInstaller);
  // Reading and hashing the file is a worker's job: the UI thread hears the
  // answer later, as a posted task.
  EXPECT_TRUE(shell.installer.installed.empty()) << "not verified inside the UI thread's callback";
  ASSERT_TRUE(shell.ui.wait_for_pending(posted + 1, std::chrono::seconds(30)));
  shell.ui.run_all();

  ASSERT_EQ(shell.installer.installed, std::vector<std::string>{kInstaller});
  EXPECT_FALSE(temp_folder_empty()) << "the file stays until the install ends";
  EXPECT_EQ(shell.lifecycle.restarts, 0);
  shell.installer.finish(true);

  EXPECT_EQ(shell.lifecycle.restarts, 1);
  EXPECT_EQ(titles_since(before), std::vector<std::string>{"Ardesia si sta aggiornando"});
  EXPECT_TRUE(temp_folder_empty());
}

TEST_P(UpdateCheck, InstallerThatStartsTheNewVersionItselfHasTheAppExit) {
  shell.installer.restarts_app = true;
  reach_download();
  answer_download(kInstaller);
  ASSERT_EQ(shell.installer.installed, std::vector<std::string>{kInstaller});
  EXPECT_TRUE(shell.lifecycle.exit_codes.empty());
  shell.installer.finish(true);

  // Exits in order, so its files are free for the installer; no restart of the old version.
  EXPECT_EQ(shell.lifecycle.exit_codes, std::vector<int>{0});
  EXPECT_EQ(shell.lifecycle.restarts, 0);
}

// Windows: the installer still runs from its download when the app exits,
// so the file outlives the install step; the next check removes it.
TEST_P(UpdateCheck, InstallerStillRunningFromItsDownloadIsRemovedByTheNextCheck) {
  shell.installer.restarts_app = true;
  reach_download();
  answer_download(kInstaller);
  ASSERT_EQ(shell.installer.installed_files.size(), 1u);
  const auto installer = shell.installer.installed_files.front();
  shell.http.files_in_use.insert(installer);
  shell.installer.finish(true);
  ASSERT_TRUE(std::filesystem::exists(installer));
  const auto record = load_install_record(shell.paths);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->installer, installer);

  shell.http.files_in_use.clear();  // the installer has ended
  check();
  EXPECT_TRUE(temp_folder_empty());
  const auto after = load_install_record(shell.paths);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->installer, std::nullopt);
  EXPECT_EQ(after->version_text, "0.6.0") << "the installed version stays recorded";
}

TEST_P(UpdateCheck, DownloadThatDoesNotVerifyIsNeverInstalled) {
  const std::vector<std::pair<const char*, std::optional<std::string>>> downloads = {
      {"tampered", "#!/bin/sh\necho installer 0.6.1\n"},
      {"truncated", kInstaller.substr(0, 10)},
      {"empty", ""},
      {"download failed", std::nullopt},
  };
  int stamp = 1765000000;
  for (const auto& [name, body] : downloads) {
    // Each case its own signing: a refused download is not fetched again.
    const auto before = reach_download(release_signature("0.6.0", kInstaller, ++stamp));
    answer_download(body);
    EXPECT_EQ(titles_since(before),
              expected({"Ardesia si sta aggiornando", "Aggiornamento non riuscito"},
                       {"Ardesia si sta aggiornando"}))
        << name;
    EXPECT_TRUE(temp_folder_empty()) << name;
  }
  EXPECT_TRUE(shell.installer.installed.empty());
  EXPECT_EQ(shell.lifecycle.restarts, 0);
}

// A download that arrived whole but did not verify would fail the same way
// on every check; a transfer that broke off may well work the next time.
TEST_P(UpdateCheck, ADownloadThatDidNotVerifyIsNotFetchedAgainOneThatBrokeOffIs) {
  const auto signature = release_signature();
  reach_download(signature);
  answer_download(std::nullopt);
  reach_download(signature);
  answer_download("#!/bin/sh\necho tampered\n");

  const auto before = check();
  const auto requests = shell.http.requests.size();
  shell.http.answer(manifest("0.6.0", signature));
  EXPECT_EQ(shell.http.requests.size(), requests) << "the refused download is not fetched again";
  EXPECT_EQ(titles_since(before), expected({"Aggiornamento non riuscito"}, {}));

  // Signed again, or from elsewhere, it is another download.
  EXPECT_TRUE(downloads(manifest("0.6.0", release_signature("0.6.0", kInstaller, 1765000001))));
  EXPECT_TRUE(downloads(manifest("0.6.0", signature, "https://ardesia.test/download/other")));
  EXPECT_TRUE(shell.installer.installed.empty());
}

// The checks that need no download come before the member hears of an update.
TEST_P(UpdateCheck, SignatureThatCannotBeThisReleasesIsRefusedBeforeTheToast) {
  const std::vector<std::pair<const char*, std::string>> signatures = {
      {"another key", stranger_->sign(kInstaller, false, "version:0.6.0")},
      {"no version named", signer_->sign(kInstaller, false, "timestamp:1765000000\tfile:a")},
      {"another version", release_signature("0.5.0")},
      {"a pre-release of it", release_signature("0.6.0-rc.1")},
      {"legacy form", signer_->sign(kInstaller, true, "version:0.6.0")},
      {"not a signature", "bm90IGEgc2lnbmF0dXJl"},
      {"not base64", "%%"},
  };
  for (const auto& [name, signature] : signatures) {
    const auto before = check();
    shell.http.answer(manifest("0.6.0", signature));
    EXPECT_EQ(shell.http.pending(), 0u) << name << ": no download";
    EXPECT_EQ(titles_since(before), expected({"Aggiornamento non riuscito"}, {})) << name;
  }
  EXPECT_EQ(shell.http.requests.size(), signatures.size());
}

TEST_P(UpdateCheck, FailedInstallIsReportedAndNothingRestarts) {
  const auto before = reach_download();
  answer_download(kInstaller);
  shell.installer.finish(false);
  EXPECT_EQ(titles_since(before),
            expected({"Ardesia si sta aggiornando", "Aggiornamento non riuscito"},
                     {"Ardesia si sta aggiornando"}));
  EXPECT_EQ(shell.lifecycle.restarts, 0);
  EXPECT_TRUE(temp_folder_empty());
}

// An installer that said yes while the program still reports the old version
// (a mistyped version string) must not run again on every check, and must
// not stop the releases after it either.
TEST_P(UpdateCheck, OnlyTheReleaseThatDidNotTakeIsHeldBack) {
  const auto signature = release_signature();
  reach_download(signature);
  answer_download(kInstaller);
  shell.installer.finish(true);
  ASSERT_EQ(shell.lifecycle.restarts, 1);

  // Still 0.5.5: the same download again installs nothing.
  const auto before = check();
  shell.http.answer(manifest("0.6.0", signature));
  EXPECT_EQ(shell.http.pending(), 0u) << "no download";
  EXPECT_EQ(titles_since(before), expected({"Aggiornamento non riuscito"}, {}));

  // A later release, or the same version signed again, is tried as usual.
  EXPECT_TRUE(downloads(manifest("0.6.1", release_signature("0.6.1"))));
  EXPECT_TRUE(downloads(manifest("0.6.0", release_signature("0.6.0", kInstaller, 1765000001))));
  EXPECT_EQ(shell.installer.installed.size(), 1u);
}

// A record from before downloads were kept in it names a version only.
TEST_P(UpdateCheck, AnOlderStoredRecordStillLoadsAndHoldsBackItsVersionOnly) {
  std::filesystem::create_directories(*shell.paths.app_data_dir());
  write_file_atomically(*shell.paths.app_data_dir() / kInstallRecordFile,
                        R"({"versione": "0.6.0", "avvisato": true})");
  const auto record = load_install_record(shell.paths);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->version_text, "0.6.0");
  EXPECT_TRUE(record->failure_told);

  EXPECT_FALSE(downloads(manifest("0.6.0", release_signature())));
  EXPECT_TRUE(downloads(manifest("0.6.1", release_signature("0.6.1"))));
}

// The app data files as the next process finds them. File by file: mingw's
// recursive copy refuses a target folder that already exists.
void copy_app_data(ardesia::testing::FakeShell& from, ardesia::testing::FakeShell& to) {
  const auto target = *to.paths.app_data_dir();
  std::filesystem::create_directories(target);
  for (const auto& entry : std::filesystem::directory_iterator(*from.paths.app_data_dir())) {
    if (!entry.is_regular_file()) continue;
    std::filesystem::copy_file(entry.path(), target / entry.path().filename(),
                               std::filesystem::copy_options::overwrite_existing);
  }
}

TEST_P(UpdateCheck, ARestartStillOnTheOlderVersionIsToldOnce) {
  reach_download();
  answer_download(kInstaller);
  shell.installer.finish(true);

  // The "restarted" process: the same app data, still version 0.5.5.
  ardesia::testing::FakeShell restarted;
  copy_app_data(shell, restarted);
  for (int start = 0; start < 2; ++start) {
    App again(test_config(signer_->public_key_base64()), restarted.ports());
    tell_if_update_did_not_take(again);
  }
  const auto shown = restarted.notifications.shown();
  ASSERT_EQ(shown.size(), 1u) << "told once, at the first start";
  EXPECT_EQ(shown[0].toast.title, "Aggiornamento non riuscito");
  EXPECT_EQ(shown[0].toast.body,
            "La versione 0.6.0 non si è installata: scarica l'ultima versione dal sito.");

  // Started on the new version, nothing is said.
  ardesia::testing::FakeShell updated;
  copy_app_data(shell, updated);
  auto config = test_config(signer_->public_key_base64());
  config.version = "0.6.0";
  App new_version(config, updated.ports());
  tell_if_update_did_not_take(new_version);
  EXPECT_TRUE(updated.notifications.shown().empty());
}

TEST_P(UpdateCheck, TwoChecksThatBothFindAnUpdateInstallOnce) {
  const auto signature = release_signature();
  check();
  const auto second = check();
  shell.http.answer(manifest("0.6.0", signature));
  shell.http.answer(manifest("0.6.0", signature));
  EXPECT_EQ(shell.http.pending(), 1u) << "one download";
  EXPECT_EQ(titles_since(second), expected({"Ardesia si sta aggiornando", "Aggiornamento in corso"},
                                           {"Ardesia si sta aggiornando"}));
  answer_download(kInstaller);
  EXPECT_EQ(shell.installer.installed.size(), 1u);
  shell.installer.finish(false);
  // Once that install has ended, a later check may try again.
  check();
  shell.http.answer(manifest("0.6.0", signature));
  EXPECT_EQ(shell.http.pending(), 1u);
}

TEST_P(UpdateCheck, ACheckWhileAnUpdateInstallsStartsNoOtherAndAManualOneSaysSo) {
  reach_download();
  const auto requests = shell.http.requests.size();
  for (int step = 0; step < 2; ++step) {
    const auto before = check();
    EXPECT_EQ(shell.http.requests.size(), requests) << "no manifest fetched";
    EXPECT_EQ(titles_since(before), expected({"Aggiornamento in corso"}, {}));
    if (manual()) {
      EXPECT_EQ(last_body(),
                "Sto già installando un aggiornamento: l'app si riapre da sola tra poco.");
    }
    if (step == 0) answer_download(kInstaller);  // then the install step runs
  }
  shell.installer.finish(false);
  check();
  EXPECT_EQ(shell.http.requests.size(), requests + 1) << "a check after it fetches the manifest";
}

TEST_P(UpdateCheck, TwoChecksAtOnceEachActOnTheirOwn) {
  const auto before = check();
  check();
  shell.http.answer(std::nullopt);
  shell.http.answer(manifest("0.5.5", "c2ln"));
  EXPECT_EQ(titles_since(before), expected({"Controllo non riuscito", "Ardesia è aggiornata"}, {}));
}

TEST_P(UpdateCheck, ClickOnAnUpdateToastOpensTheSiteInTheMainWindow) {
  ports::WindowSpec main;
  main.label = labels::kMain;
  shell.windows.create(main);
  reach_download();
  ASSERT_TRUE(shell.notifications.activate(shell.notifications.shown().size() - 1, ""));
  shell.ui.run_all();
  const auto navigations = shell.webviews.navigations();
  ASSERT_FALSE(navigations.empty());
  EXPECT_EQ(navigations.back(),
            (std::pair<std::string, std::string>{labels::kMain, "https://ardesia.test/"}));
}

TEST_P(UpdateCheck, StoreEditionNeverChecks) {
  shell.package_identity.name = "Ardesia_8wekyb3d8bbwe";
  check();
  EXPECT_TRUE(shell.http.requests.empty());
  EXPECT_TRUE(shell.notifications.shown().empty());
}

TEST_P(UpdateCheck, BrokenConfigurationStopsWithoutAWord) {
  ardesia::testing::FakeShell other;
  App broken(test_config(""), other.ports());
  update_check(broken, manual());
  EXPECT_TRUE(other.http.requests.empty());
  EXPECT_TRUE(other.notifications.shown().empty());
}

INSTANTIATE_TEST_SUITE_P(ManualAndScheduled, UpdateCheck, ::testing::Values(true, false),
                         [](const auto& test_param) {
                           return test_param.param ? "Manual" : "Scheduled";
                         });

}  // namespace
}  // namespace ardesia::aggiornamenti
