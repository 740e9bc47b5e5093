#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "aggiornamenti/semver.h"

namespace ardesia::aggiornamenti {

// A manifest is a few hundred bytes; anything past this is not one.
inline constexpr std::size_t kManifestMaxBytes = 256 * 1024;

// The update manifest the site publishes, reduced to this platform's entry.
struct UpdateManifest {
  std::string version_text;
  SemVer version;
  std::string url;        // https only
  std::string signature;  // base64 of a minisign signature file
  std::optional<std::string> notes;
  std::optional<std::string> pub_date;
};

// Reads {"version", "notes"?, "pub_date"?, and either "platforms": {target:
// {"url", "signature"}} or top-level "url" and "signature"}. Anything
// malformed, oversized, non-semver or not https gives nullopt.
std::optional<UpdateManifest> parse_manifest(std::string_view body, std::string_view target);

}  // namespace ardesia::aggiornamenti
