#pragma once

#include "notifiche/toast_content.h"

namespace ardesia {
class App;
}

namespace ardesia::notifiche {

// Shows the toast under the app's id, then under the fallback id; on success
// it joins the toast list. False when neither could be shown.
bool show_toast(App& app, const ToastData& data, bool sound_allowed);

}  // namespace ardesia::notifiche
