#pragma once

#include <string>

#include "platform/win32/event_registration_win32.h"
#include "platform/win32/webview2_sdk_win32.h"

namespace ardesia::win32 {

// Whether a page of `url` may have the permission: notifications for the
// site's own origin only; nothing else, to anyone.
bool permission_granted(COREWEBVIEW2_PERMISSION_KIND kind, const std::string& url,
                        const std::string& site_origin);

// Answers every permission request of the webview's pages by that rule,
// without asking the member.
EventRegistration answer_permission_requests(ICoreWebView2* view, std::string site_origin);

}  // namespace ardesia::win32
