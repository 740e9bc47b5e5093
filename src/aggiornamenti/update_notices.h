#pragma once

#include <optional>
#include <string>

#include "notifiche/notification_path.h"

namespace ardesia::aggiornamenti {

// What the updater tells the member.
enum class UpdateNotice { CheckFailed, UpToDate, Updating, UpdateFailed, DidNotTake, Installing };

// The notification for `notice`, or nothing when the notice is only for checks
// the member asked for and this one was scheduled. `version` is the running
// version for UpToDate, the new one for Updating and the one installed for
// DidNotTake.
std::optional<notifiche::Notification> update_notification(UpdateNotice notice, bool manual,
                                                           const std::string& version);

// The Store edition's prompt to update from the Store; a click opens the Store page.
notifiche::Notification store_prompt_notification();

}  // namespace ardesia::aggiornamenti
