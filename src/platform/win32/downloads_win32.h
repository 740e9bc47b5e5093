#pragma once

#include <windows.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/win32/event_registration_win32.h"
#include "platform/win32/webview2_sdk_win32.h"
#include "ports/notifications.h"

namespace ardesia::win32 {

// The downloads the pages start (DownloadStarting): saved in the member's
// download folder under a name no file there has yet, never through the
// engine's own download bar, with their progress in the title of the window
// that asked, and a notice at the end; the notice of a saved file opens its
// folder (in Explorer: a folder of ours, which the URL opener would refuse as
// it refuses every file). Made and used on the windows' thread.
class Downloads {
 public:
  using Folder = std::function<std::optional<std::filesystem::path>()>;
  // `post` runs work later on the windows' thread: a download's handlers are
  // let go after the engine's call into them has returned.
  Downloads(ports::Notifications& notifications, std::string app_id, Folder folder,
            std::function<void(std::function<void()>)> post);
  ~Downloads();
  Downloads(const Downloads&) = delete;
  Downloads& operator=(const Downloads&) = delete;

  // Takes the downloads of `view`, whose progress shows in `window`'s title.
  EventRegistration watch(ICoreWebView2* view, HWND window);

 private:
  struct Running;
  void start(ICoreWebView2DownloadStartingEventArgs& args, HWND window);
  void finish(std::uint64_t id, bool completed);
  void tell(const ports::Toast& toast, const std::filesystem::path& folder_to_open);

  ports::Notifications& notifications_;
  std::string app_id_;
  Folder folder_;
  std::function<void(std::function<void()>)> post_;
  std::uint64_t next_id_ = 0;
  std::map<std::uint64_t, std::unique_ptr<Running>> running_;
  // The notices on screen keep their click handlers; the oldest go first.
  std::deque<std::unique_ptr<ports::ShownToast>> shown_;
};

}  // namespace ardesia::win32
