#include "aggiornamenti/update_check.h"

#include <memory>

#include "aggiornamenti/edition.h"
#include "aggiornamenti/install_record.h"
#include "aggiornamenti/leftover_installer.h"
#include "aggiornamenti/manifest.h"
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
    // The manifest is not signed: an install that left an older version
    // running, or the same version again, would loop on every check.
    const auto record = load_install_record(app_.ports.paths);
    if (record && (install_did_not_take(*record, updater_.running) ||
                   record->version_text == manifest->version_text)) {
      return tell(UpdateNotice::UpdateFailed);
    }
    // One install at a time: a check that finds another one under way leaves it be.
    if (app_.updates.installing.exchange(true)) return;
    installing_ = true;
    tell(UpdateNotice::Updating, manifest->version_text);
    // A signature that cannot be from the configured key, or whose signed
    // comment names another version, is refused before any download.
    const auto signature = parse_minisign_signature(manifest->signature);
    if (!signature || signature->key_id != updater_.key.key_id ||
        !names_version(*signature, manifest->version_text)) {
      return fail();
    }
    app_.ports.http.download(installer_request(manifest->url), app_.ports.paths.temp_dir(),
                             download_file_name(manifest->url),
                             [self = shared_from_this(), signature = *signature,
                              record = InstallRecord{manifest->version, manifest->version_text}](
                                 std::unique_ptr<ports::DownloadedFile> file) {
                               self->on_download(std::move(file), signature, record);
                             });
  }

  void on_download(std::shared_ptr<ports::DownloadedFile> file, const MinisignSignature& signature,
                   const InstallRecord& record) {
    // Nothing is run or replaced unless the file verifies; dropping `file` removes it.
    if (!file || !verify_minisign_file(file->path(), updater_.key, signature)) return fail();
    const auto path = file->path();
    app_.ports.installer.install(path, [self = shared_from_this(), file, record](bool ok) mutable {
      const auto installer = file->path();
      file.reset();  // removes it, unless the installer still runs from it
      if (!ok) return self->fail();
      InstallRecord installed = record;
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

  // A version named in the signed comment must be the manifest's.
  static bool names_version(const MinisignSignature& signature, const std::string& version) {
    const auto named = trusted_comment_field(signature.trusted_comment, "version");
    return !named || *named == version;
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
    if (const auto notification = update_notification(notice, manual_, version)) {
      notifiche::notification_path(app_, *notification);
    }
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
  if (const auto notification =
          update_notification(UpdateNotice::DidNotTake, false, record->version_text)) {
    notifiche::notification_path(app, *notification);
  }
}

void update_check(App& app, bool manual) {
  if (is_store_edition(app)) return;
  remove_leftover_installer(app.ports.paths);
  auto updater = build_updater(app.config, app.ports.installer.update_target());
  // Without a working updater the check stops without a word, manual or not.
  if (!updater) return;
  std::make_shared<UpdateRun>(app, manual, std::move(*updater))->fetch_manifest();
}

}  // namespace ardesia::aggiornamenti
