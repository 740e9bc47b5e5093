#pragma once

#include <string>

namespace ardesia {
class App;
}

namespace ardesia::notifiche {

// One notification as every caller hands it over.
struct Notification {
  std::string title;
  std::string body;
  std::string path;
  std::string kind;
  std::string id;
};

// The only way anything is shown to the member as a notification: classify,
// gate, draw attention, decide the sound, show the toast (or a plain one).
// Never fails towards the caller. Runs on the UI thread: its attention step
// touches the tray.
void notification_path(App& app, const Notification& notification);

}  // namespace ardesia::notifiche
