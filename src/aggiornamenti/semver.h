#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ardesia::aggiornamenti {

// A Semantic Versioning 2.0.0 version. Build metadata is kept for display but
// takes no part in ordering.
struct SemVer {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::vector<std::string> pre_release;  // dot-separated identifiers
  std::string build;

  // "major.minor.patch", without pre-release or build.
  std::string core_text() const;
};

// Strict parse: no leading "v", no leading zeros in numbers, no empty identifiers.
std::optional<SemVer> parse_semver(std::string_view text);

// Precedence order: a pre-release sorts below its release; build metadata is ignored.
std::strong_ordering operator<=>(const SemVer& a, const SemVer& b);
bool operator==(const SemVer& a, const SemVer& b);

}  // namespace ardesia::aggiornamenti
