#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "aggiornamenti/minisign.h"
#include "aggiornamenti/semver.h"

namespace ardesia {
struct Config;
}

namespace ardesia::aggiornamenti {

// An installer larger than this is refused before and while it downloads,
// and when it is verified.
inline constexpr std::uint64_t kDownloadMaxBytes = 512ull * 1024 * 1024;

// Everything one update check needs, built from the compiled-in configuration.
struct Updater {
  std::string endpoint;  // https
  MinisignPublicKey key;
  SemVer running;
  std::string target;  // this platform's key in the manifest
};

// Nothing when the configuration cannot make a working updater: endpoint not
// https, public key missing or malformed, running version not semver, no target.
std::optional<Updater> build_updater(const Config& config, const std::string& target);

// A plain file name for the download taken from the URL's last path segment
// (installers are told apart by their extension); "aggiornamento" when none fits.
std::string download_file_name(const std::string& url);

}  // namespace ardesia::aggiornamenti
