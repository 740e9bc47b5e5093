#pragma once

#include <functional>
#include <string>

#include "platform/win32/event_registration_win32.h"
#include "platform/win32/webview2_sdk_win32.h"

namespace ardesia::win32 {

// Every top-level navigation (redirects too) asks `allow` first and is
// cancelled when refused. No `allow`: all proceed.
EventRegistration watch_navigation_starts(ICoreWebView2* view,
                                          std::function<bool(const std::string& url)> allow);

// A top-level load has ended (loaded, failed or cancelled): `ended` hears the
// URL of the document the webview shows now.
EventRegistration watch_navigation_ends(ICoreWebView2* view,
                                        std::function<void(const std::string& url)> ended);

}  // namespace ardesia::win32
