#pragma once

#include <string>

#include "platform/win32/webview2_loader_win32.h"

namespace ardesia::win32 {

// The program's exit status when it cannot start for want of WebView2.
inline constexpr int kWebView2MissingExitCode = 3;

// What the member is told: that WebView2 Runtime is needed and where to get
// it, with WebView2's own answer for whoever helps them.
std::wstring webview2_missing_text(const WebViewFailure& failure);

// Tells the member in a message box (answered before it returns) and gives
// the exit status the program ends with.
int tell_webview2_missing(const WebViewFailure& failure);

}  // namespace ardesia::win32
