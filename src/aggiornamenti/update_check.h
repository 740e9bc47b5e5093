#pragma once

#include <functional>
#include <vector>

#include "notifiche/notification_path.h"

namespace ardesia {
class App;
}

namespace ardesia::aggiornamenti {

enum class UpdateOutcome {
  Skipped,       // Store edition, or no working updater configured
  CheckFailed,   // manifest unreachable or unreadable
  UpToDate,      // the manifest's version is not newer
  Restarting,    // installed; the app is restarting
  UpdateFailed,  // newer version found, but download, signature or install failed
};

// How one check ended and what it handed to the notification path.
struct UpdateReport {
  UpdateOutcome outcome = UpdateOutcome::Skipped;
  std::vector<notifiche::Notification> notices;
};

// One update check: fetch the manifest, and when it names a newer version,
// download it, verify its signature with the configured key, install it and
// restart. Returns at once; the work continues on the UI thread through the
// http and installer ports. Failures are told only when `manual`. `finished`,
// when given, runs once at the end.
void update_check(App& app, bool manual, std::function<void(const UpdateReport&)> finished = {});

}  // namespace ardesia::aggiornamenti
