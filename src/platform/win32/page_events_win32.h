#pragma once

#include <functional>
#include <string>

#include "platform/win32/event_registration_win32.h"
#include "platform/win32/webview2_sdk_win32.h"

namespace ardesia::win32 {

// The page's own full screen (a video's, an element's) came or went.
EventRegistration watch_full_screen_element(ICoreWebView2* view,
                                            std::function<void(bool full_screen)> changed);

// Which engine process went away under a webview.
enum class ProcessLoss {
  Renderer,  // the page's own process: the page is loaded again
  Browser,   // the whole engine: its environment and every webview are made again
};
// Failures the shell recovers from; the others (a frame's, the GPU's, a
// utility process's) the engine recovers from itself.
EventRegistration watch_process_failures(ICoreWebView2* view,
                                         std::function<void(ProcessLoss loss)> lost);

// A message the page posted with chrome.webview.postMessage, as WebView2
// raises it (the page messages' reader takes its source and text).
EventRegistration watch_web_messages(
    ICoreWebView2* view,
    std::function<void(ICoreWebView2WebMessageReceivedEventArgs& message)> received);

}  // namespace ardesia::win32
