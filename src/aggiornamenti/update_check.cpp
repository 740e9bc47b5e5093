#include "aggiornamenti/update_check.h"

#include <memory>

#include "aggiornamenti/edition.h"
#include "aggiornamenti/install_record.h"
#include "aggiornamenti/leftover_installer.h"
#include "aggiornamenti/manifest.h"
#include "aggiornamenti/release_signature.h"
#include "aggiornamenti/update_notices.h"
#include "aggiornamenti/updater.h"
#include "lib/app.h"

namespace ardesia::aggiornamenti {
namespace {

constexpr std::int64_t kSecond = 1000;

ports::HttpRequest manifest_request(const std::string& url) {
  return {url, "application/json", kManifestMaxBytes, 30 * kSecond, 60 * kSecond};
}

ports::HttpRequest installer_request(const std::string& url) {
  return {url, "application/octet-stream", kDownloadMaxBytes, 60 * kSecond, 30 * 60 * kSecond};
}

void tell(App& app, UpdateNotice notice, bool manual, const std::string& version = {}) {
  if (const auto notification = update_notification(notice, manual, version)) {
    notifiche::notification_path(app, *notification);
  }
}

// One install at a time: a check that finds another one under way leaves it
// be, and a manual one says so.
bool claim_install(App& app, bool manual) {
  if (!app.updates.installing.exchange(true)) return true;
  tell(app, UpdateNotice::Installing, manual);
  return false;
}

// One check in flight. Every port callback holds it alive until the next step.
class UpdateRun : public std::enable_shared_from_this<UpdateRun> {
 public:
  UpdateRun(App& app, bool manual, Updater updater)
      : app_(app), manual_(manual), updater_(std::move(updater)) {}

  void fetch_manifest() {
    app_.ports.http.get(
        manifest_request(updater_.endpoint),
        [self = shared_from_this()](std::optional<std::string> body) { self->on_manifest(body); });
  }

 private:
  void on_manifest(const std::optional<std::string>& body) {
    const auto manifest = body ? parse_manifest(*body, updater_.target) : std::nullopt;
    if (!manifest) return tell(UpdateNotice::CheckFailed);
    // A lower or equal version is never installed.
    if (manifest->version <= updater_.running) {
      return tell(UpdateNotice::UpToDate, updater_.running.core_text());
    }
    // The cheap checks come before the member hears of an update: a signature
    // that cannot be this release's, or a release held back, ends it here.
    const auto signature = release_signature(*manifest, updater_);
    if (!signature || held_back(*manifest)) return tell(UpdateNotice::UpdateFailed);
    if (!claim_install(app_, manual_)) return;
    installing_ = true;
    tell(UpdateNotice::Updating, manifest->version_text);
    InstallRecord release{manifest->version, manifest->version_text};
    release.url = manifest->url;
    release.signature = manifest->signature;
    app_.ports.http.download(
        installer_request(manifest->url), app_.ports.paths.temp_dir(),
        download_file_name(manifest->url),
        [self = shared_from_this(), signature = *signature,
         release = std::move(release)](std::unique_ptr<ports::DownloadedFile> file) {
          self->verify(std::move(file), signature, release);
        });
  }

  // A download that did not verify before, or the release whose install did
  // not take, is not fetched again.
  bool held_back(const UpdateManifest& manifest) const {
    if (app_.updates.refused_downloads.contains({manifest.url, manifest.signature})) return true;
    const auto record = load_install_record(app_.ports.paths);
    return record && offers_release_that_did_not_take(*record, updater_.running, manifest);
  }

  // Reading and hashing up to 512 MiB takes a while: a worker does it, and
  // the answer comes back on the UI thread. The worker keeps nothing once it
  // has posted, so the file and this run end on the UI thread.
  void verify(std::shared_ptr<ports::DownloadedFile> file, const MinisignSignature& signature,
              const InstallRecord& release) {
    if (!file) return fail();
    const bool started = app_.updates.verifiers.start([ui = &app_.ports.ui, key = updater_.key,
                                                       signature, self = shared_from_this(),
                                                       file = std::move(file), release]() mutable {
      const bool ok = verify_minisign_file(file->path(), key, signature, kDownloadMaxBytes);
      ui->post([self = std::move(self), file = std::move(file), release = std::move(release), ok] {
        self->on_verified(file, release, ok);
      });
    });
    // No thread to verify on: the download goes, unrun, and the check fails.
    if (!started) fail();
  }

  void on_verified(std::shared_ptr<ports::DownloadedFile> file, const InstallRecord& release,
                   bool ok) {
    // Nothing is run or replaced unless the file verifies; dropping `file` removes it.
    if (!ok) {
      app_.updates.refused_downloads.insert({release.url, release.signature});
      return fail();
    }
    const auto path = file->path();
    app_.ports.installer.install(path, [self = shared_from_this(), file = std::move(file),
                                        release](bool installed_ok) mutable {
      const auto installer = file->path();
      file.reset();  // removes it, unless the installer still runs from it
      if (!installed_ok) return self->fail();
      InstallRecord installed = release;
      std::error_code error;
      if (std::filesystem::exists(installer, error)) installed.installer = installer;
      save_install_record(self->app_.ports.paths, installed);
      self->finish_install();
      if (self->app_.ports.installer.installer_restarts_app()) {
        return self->app_.ports.lifecycle.exit(0);
      }
      self->app_.ports.lifecycle.restart();
    });
  }

  void fail() {
    finish_install();
    tell(UpdateNotice::UpdateFailed);
  }

  void finish_install() {
    if (installing_) app_.updates.installing = false;
    installing_ = false;
  }

  void tell(UpdateNotice notice, const std::string& version = {}) {
    aggiornamenti::tell(app_, notice, manual_, version);
  }

  App& app_;
  const bool manual_;
  const Updater updater_;
  bool installing_ = false;  // this run holds the one install
};

}  // namespace

void tell_if_update_did_not_take(App& app) {
  auto record = load_install_record(app.ports.paths);
  const auto running = parse_semver(app.config.version);
  if (!record || !running || record->failure_told || !install_did_not_take(*record, *running)) {
    return;
  }
  record->failure_told = true;
  save_install_record(app.ports.paths, *record);
  tell(app, UpdateNotice::DidNotTake, false, record->version_text);
}

void update_check(App& app, bool manual) {
  if (is_store_edition(app)) return;
  remove_leftover_installer(app.ports.paths);
  auto updater = build_updater(app.config, app.ports.installer.update_target());
  // Without a working updater the check stops without a word, manual or not.
  if (!updater) return;
  if (app.updates.installing) return tell(app, UpdateNotice::Installing, manual);
  std::make_shared<UpdateRun>(app, manual, std::move(*updater))->fetch_manifest();
}

}  // namespace ardesia::aggiornamenti
