#include "notifiche/notification_path.h"

#include "lib/app.h"

namespace ardesia::notifiche {

// Interim: the full path (groups, quiet hours, toasts) replaces this.
void notification_path(App&, const Notification&) {}

}  // namespace ardesia::notifiche
