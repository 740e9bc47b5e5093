#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "aggiornamenti/semver.h"
#include "ports/paths.h"

namespace ardesia::aggiornamenti {

// The version last installed from a manifest, kept in the app data folder so
// that a manifest cannot have the same or an older installer run again and
// again: a version is installed once, and a restart that still runs an older
// version stops the updates and tells the member.
struct InstallRecord {
  SemVer version;
  std::string version_text;
  bool failure_told = false;  // the member has heard that it did not take
  // The downloaded installer, where it outlived the install step (see
  // leftover_installer.h); a record without it is one that left nothing.
  std::optional<std::filesystem::path> installer = std::nullopt;
};

inline constexpr const char* kInstallRecordFile = "aggiornamento.json";

// Nothing when there is no record or it cannot be read.
std::optional<InstallRecord> load_install_record(const ports::Paths& paths);
void save_install_record(const ports::Paths& paths, const InstallRecord& record);

// Whether an install happened that the running version does not show: the
// program still runs a version below the one installed.
bool install_did_not_take(const InstallRecord& record, const SemVer& running);

}  // namespace ardesia::aggiornamenti
