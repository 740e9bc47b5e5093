#include "platform/win32/navigation_events_win32.h"

#include "platform/win32/webview2_handler_win32.h"
#include "platform/win32/wide_out_win32.h"

namespace ardesia::win32 {

EventRegistration watch_navigation_starts(ICoreWebView2* view,
                                          std::function<bool(const std::string& url)> allow) {
  if (!allow) return {};
  const auto handler = make_handler<ICoreWebView2NavigationStartingEventHandler>(
      [allow = std::move(allow)](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) {
        if (args == nullptr) return S_OK;
        const std::string url = utf8_out([&](LPWSTR* out) { return args->get_Uri(out); });
        if (!allow(url)) args->put_Cancel(TRUE);
        return S_OK;
      });
  return EventRegistration::add(view, &ICoreWebView2::add_NavigationStarting,
                                &ICoreWebView2::remove_NavigationStarting, handler);
}

EventRegistration watch_navigation_ends(ICoreWebView2* view,
                                        std::function<void(const std::string& url)> ended) {
  if (!ended) return {};
  const auto handler = make_handler<ICoreWebView2NavigationCompletedEventHandler>(
      [ended = std::move(ended)](ICoreWebView2* sender,
                                 ICoreWebView2NavigationCompletedEventArgs*) {
        if (sender == nullptr) return S_OK;
        ended(utf8_out([&](LPWSTR* out) { return sender->get_Source(out); }));
        return S_OK;
      });
  return EventRegistration::add(view, &ICoreWebView2::add_NavigationCompleted,
                                &ICoreWebView2::remove_NavigationCompleted, handler);
}

}  // namespace ardesia::win32
