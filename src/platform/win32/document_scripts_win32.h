#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/win32/webview2_sdk_win32.h"

namespace ardesia::win32 {

// A script meant for the top document only, as WebView2 is given it:
// WebView2 runs document-created scripts in every frame, so the script
// guards itself. It runs inside a block: its top-level let, const and class
// stay its own (ours publish on window).
std::string top_frame_only(const std::string& script);

// Adds `scripts` to run at every document's creation, in this order, top
// frame only; `added` is called once WebView2 has taken them all (added or
// refused), so that a navigation after it runs them.
void add_document_scripts(ICoreWebView2* view, const std::vector<std::string>& scripts,
                          std::function<void()> added);

}  // namespace ardesia::win32
