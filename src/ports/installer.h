#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace ardesia::ports {

// Installs a downloaded update whose signature has already been verified.
class Installer {
 public:
  virtual ~Installer() = default;
  // Key of this platform's entry in the update manifest ("linux-x86_64").
  virtual std::string update_target() const = 0;
  // Runs the install without questions (passive). `done` runs once on the UI
  // thread, never before the call returns: true when the install finished
  // well and the app should restart. The file must exist until then.
  virtual void install(const std::filesystem::path& file, std::function<void(bool ok)> done) = 0;
  // True where the installer can replace the program's files only once the
  // app has exited (Windows keeps a running program's files locked), and then
  // starts the new version itself: `done(true)` then says it has started, and
  // the app exits instead of restarting.
  virtual bool installer_restarts_app() const { return false; }
};

}  // namespace ardesia::ports
