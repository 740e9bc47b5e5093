#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "aggiornamenti/manifest.h"
#include "aggiornamenti/semver.h"
#include "ports/paths.h"

namespace ardesia::aggiornamenti {

// The release last installed from a manifest, kept in the app data folder: a
// release whose installer ran but left an older version running (a mistyped
// version string, an installer that changed nothing) must not run again on
// every check, and the member hears of it once. Only that release is held
// back; a later one installs as usual.
struct InstallRecord {
  SemVer version;
  std::string version_text;
  bool failure_told = false;  // the member has heard that it did not take
  // The downloaded installer, where it outlived the install step (see
  // leftover_installer.h); a record without it is one that left nothing.
  std::optional<std::filesystem::path> installer = std::nullopt;
  // The download it came from. Empty in records written before they were
  // kept: the version alone then names the release.
  std::string url = {};
  std::string signature = {};
};

inline constexpr const char* kInstallRecordFile = "aggiornamento.json";

// Nothing when there is no record or it cannot be read.
std::optional<InstallRecord> load_install_record(const ports::Paths& paths);
void save_install_record(const ports::Paths& paths, const InstallRecord& record);

// Whether an install happened that the running version does not show: the
// program still runs a version below the one installed.
bool install_did_not_take(const InstallRecord& record, const SemVer& running);

// Whether `manifest` offers again the release whose install did not take.
bool offers_release_that_did_not_take(const InstallRecord& record, const SemVer& running,
                                      const UpdateManifest& manifest);

}  // namespace ardesia::aggiornamenti
