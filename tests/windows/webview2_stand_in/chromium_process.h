#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace ardesia::stand_in {

// Where a started Chromium listens for DevTools connections.
struct DevToolsEndpoint {
  int port = 0;
  std::string browser_path;  // the browser target's WebSocket path
};

// A headless Chromium of the machine, started as a Unix process from under
// Wine with a user-data folder of its own under /tmp (Z:\tmp), listening on
// a loopback port it picks. It is ended over DevTools (Browser.close); a
// wrapper ends it after a while in any case, should the process that started
// it die first. The folder is removed when this goes.
class ChromiumProcess {
 public:
  // `chromium`: its Unix path; `extra_arguments` go on its command line as they stand.
  ChromiumProcess(const std::string& chromium, const std::string& extra_arguments);
  ~ChromiumProcess();
  ChromiumProcess(const ChromiumProcess&) = delete;
  ChromiumProcess& operator=(const ChromiumProcess&) = delete;

  // Null when it did not start or did not say where it listens in time.
  const std::optional<DevToolsEndpoint>& endpoint() const { return endpoint_; }
  // Its download folder, as a Unix path.
  std::string download_folder() const { return unix_folder_ + "/downloads"; }

 private:
  std::filesystem::path folder_;
  std::string unix_folder_;
  std::optional<DevToolsEndpoint> endpoint_;
};

}  // namespace ardesia::stand_in
