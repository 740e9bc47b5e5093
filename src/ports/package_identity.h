#pragma once

#include <optional>
#include <string>

namespace ardesia::ports {

// The package the process runs from, which marks the Store edition.
class PackageIdentity {
 public:
  virtual ~PackageIdentity() = default;
  // The package family name, or nothing outside a package. The app asks once.
  virtual std::optional<std::string> family_name() const = 0;
};

}  // namespace ardesia::ports
