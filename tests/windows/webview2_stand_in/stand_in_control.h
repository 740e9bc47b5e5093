#pragma once

// The stand-in WebView2 engine's control functions, exported by its
// WebView2Loader.dll beside the tests: with them a test plays the engine's
// part and reads back what the shell did. A test reaches them with
// GetProcAddress (tests/windows/webview2_stand_in_driver.h); their types are
// decltype(&ArdesiaStandIn_...).

#include <windows.h>

#include "WebView2.h"

extern "C" {

// The number the stand-in gives the page behind `webview` (0 if it is none of
// its own). Pages and browsers are numbered from 1 in the process.
int WINAPI ArdesiaStandIn_PageOf(ICoreWebView2* webview);

// What the stand-in wrote down, as UTF-8 JSON with its terminating zero in
// `buffer` when `capacity` holds it; returns the bytes needed. The layout:
//   {"browsers": [{"id", "browser_folder", "user_data_folder", "arguments",
//                  "language", "schemes": [{"name", "treat_as_secure",
//                  "allowed_origins": [...], "has_authority_component"}]}],
//    "pages": [{"id", "browser", "parent_window" (the HWND as a number), "open",
//               "bounds": [left, top, right, bottom], "visible", "zoom",
//               "background": [a, r, g, b], "memory_level" (the SDK's value),
//               "focus_moves": [reason...], "source", "reloads",
//               "navigations": [{"id", "uri", "user_initiated", "outcome":
//                                "asked" | "cancelled" | "allowed" | "completed"}],
//               "documents": [{"uri", "scripts": [the document scripts it got]}],
//               "scripts": {id: script}, "executed": [script...], "posted": [message...],
//               "requests": [{"id", "uri", "method", "context", "outcome": "asked" |
//                             "network" | "served", and when served "status",
//                             "reason", "headers", "body"}],
//               "new_windows": [{"id", "uri", "outcome": "asked" | "into_webview" |
//                                "handled" | "engine_window", "into_page"}],
//               "downloads": [{"id", "uri", "outcome": "asked" | "cancelled" |
//                              "downloading" | "cancelled_by_shell", "handled",
//                              "result_path", "bytes_received", "state"}],
//               "permissions": [{"id", "uri", "kind", "outcome": "asked" |
//                                "answered", "state"}]}]}
// Pages and browsers stay listed after they are closed.
UINT32 WINAPI ArdesiaStandIn_Snapshot(char* buffer, UINT32 capacity);

// Makes page `page` do what a page does on its own, given as UTF-8 JSON:
//   {"do": "navigate", "uri"}                      a link followed (user initiated)
//   {"do": "message", "source", "json"}            chrome.webview.postMessage from `source`
//   {"do": "request", "uri", "method", "context"}  a subresource request
//   {"do": "new_window", "uri", "user_initiated"}  window.open or a blank-target link
//   {"do": "download", "uri", "mime_type", "result_path", "content_disposition",
//    "total_bytes"}
//   {"do": "download_progress", "download" (its id), "bytes_received", "state",
//    "interrupt_reason"}                           (the SDK's values)
//   {"do": "permission", "uri", "kind", "user_initiated"}
//   {"do": "process_failed", "kind"}               (the SDK's values)
//   {"do": "full_screen", "on"}
// A page over a real Chromium (devtools_engine.h) takes instead:
//   {"do": "script", "source"}                     the page runs it, as on a user's click
//   {"do": "crash"}                                its renderer crashes
// What it reports reaches the webview's handlers later, from the message
// loop. FALSE for a page that is closed or gone, or an action it does not know.
BOOL WINAPI ArdesiaStandIn_Play(int page, const char* action);

// How many of the stand-in's COM objects are alive.
LONG WINAPI ArdesiaStandIn_LiveObjects();

}  // extern "C"
