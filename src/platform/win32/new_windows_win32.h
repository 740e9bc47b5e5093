#pragma once

#include <functional>
#include <string>

#include "platform/win32/event_registration_win32.h"
#include "platform/win32/webview2_sdk_win32.h"

namespace ardesia::win32 {

// A page's request for a new window (window.open, target=_blank, a middle or
// Ctrl click) never opens one of the engine's own windows: the address goes
// through the window's navigation policy, and loads in this webview when the
// policy keeps it inside (a policy that refuses hands the address to the
// desktop's browser itself). A window without a policy, or a request
// without an address, opens nothing.
EventRegistration watch_new_window_requests(ICoreWebView2* view,
                                            std::function<bool(const std::string& url)> policy);

}  // namespace ardesia::win32
