#pragma once

#include "ports/installer.h"
#include "ports/ui_thread.h"

namespace ardesia::platform {

// Starts a verified update installer with the passive switch and hands over
// to it. A running program's files cannot be replaced on Windows, so the
// installer waits for the app to exit, replaces them and starts the new
// version: `done(true)` is posted to the UI thread as soon as the installer
// runs (the app then exits), `done(false)` when it could not be started.
class WindowsInstaller final : public ports::Installer {
 public:
  // The switch the installer is given: it shows its progress and asks nothing.
  static constexpr const wchar_t* kPassiveSwitch = L"/passive";

  explicit WindowsInstaller(ports::UiThread& ui) : ui_(ui) {}

  std::string update_target() const override;
  void install(const std::filesystem::path& file, std::function<void(bool ok)> done) override;
  bool installer_restarts_app() const override { return true; }

 private:
  ports::UiThread& ui_;
};

}  // namespace ardesia::platform
