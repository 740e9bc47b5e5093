#pragma once

#include "ports/package_identity.h"

namespace ardesia::platform {

// Desktops without application packages: always the direct-download edition.
class NullPackageIdentity final : public ports::PackageIdentity {
 public:
  std::optional<std::string> family_name() const override { return std::nullopt; }
};

}  // namespace ardesia::platform
