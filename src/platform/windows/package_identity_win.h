#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "ports/package_identity.h"

namespace ardesia::platform {

// The package family name from GetCurrentPackageFamilyName, looked up in
// kernel32 at run time (Windows 8 and later have it; mingw declares it not).
class WindowsPackageIdentity final : public ports::PackageIdentity {
 public:
  std::optional<std::string> family_name() const override;
};

// GetCurrentPackageFamilyName's shape: (length in UTF-16 units, buffer) -> error code.
using PackageFamilyNameCall = std::function<long(std::uint32_t* length, wchar_t* buffer)>;

// The two questions the edition test asks: the length first (only "buffer too
// small" with a length goes on; "no package", 15700, and every other answer
// mean none), then the name into a buffer of that length, read up to its first
// NUL and turned into UTF-8.
std::optional<std::string> package_family_name(const PackageFamilyNameCall& call);

}  // namespace ardesia::platform
