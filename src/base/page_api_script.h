#pragma once

#include <string>
#include <string_view>

namespace ardesia {

// How a shell carries page calls: Qt WebChannel on Linux, chrome.webview
// messages on Windows.
enum class PageApiTransport { QtWebChannel, WebView2 };

// The script a shell runs first in every document: the shared page API
// (avvio/page_api.js, as compiled into the program) called with the shell's
// transport and the site origin it publishes as window.__arSiteOrigin.
std::string page_api_script(std::string_view shared_script, PageApiTransport transport,
                            std::string_view site_origin);

}  // namespace ardesia
