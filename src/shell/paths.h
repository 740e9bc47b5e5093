#pragma once

#include <filesystem>
#include <optional>

namespace ardesia::shell {

class Paths {
 public:
  virtual ~Paths() = default;
  // Per-user application data folder, already joined with the identifier.
  virtual std::optional<std::filesystem::path> app_data_dir() const = 0;
  virtual std::filesystem::path temp_dir() const = 0;
  virtual std::optional<std::filesystem::path> executable() const = 0;
};

}  // namespace ardesia::shell
