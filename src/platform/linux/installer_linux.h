#pragma once

#include <filesystem>
#include <optional>

#include "ports/installer.h"

namespace ardesia::platform {

// Installs a verified update. Run from an AppImage, the update is an AppImage
// that replaces the running one; otherwise it is an installer program run
// with "--passive", and the install succeeds when it exits with status 0.
class LinuxInstaller final : public ports::Installer {
 public:
  explicit LinuxInstaller(std::optional<std::filesystem::path> running_appimage)
      : appimage_(std::move(running_appimage)) {}

  // The AppImage this process runs from, if any (see appimage_linux.h).
  static std::optional<std::filesystem::path> running_appimage();

  std::string update_target() const override;
  void install(const std::filesystem::path& file, std::function<void(bool ok)> done) override;

 private:
  std::optional<std::filesystem::path> appimage_;
};

}  // namespace ardesia::platform
