#pragma once

#include <filesystem>
#include <optional>

namespace ardesia::ports {

class Paths {
 public:
  virtual ~Paths() = default;
  // Per-user application data folder, already joined with the identifier.
  virtual std::optional<std::filesystem::path> app_data_dir() const = 0;
  virtual std::filesystem::path temp_dir() const = 0;
  // The member's private folder for files of this session ($XDG_RUNTIME_DIR),
  // where the system has one that only the member can enter.
  virtual std::optional<std::filesystem::path> runtime_dir() const { return std::nullopt; }
  virtual std::optional<std::filesystem::path> executable() const = 0;
};

}  // namespace ardesia::ports
