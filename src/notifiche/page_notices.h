#pragma once

#include <string>

#include "ports/notifications.h"

namespace ardesia::notifiche {

// The page's own engine process went away and the shell loaded it again: the
// member hears why the page started over (a form half filled is gone).
ports::Toast page_reloaded_toast(std::string app_id);

}  // namespace ardesia::notifiche
