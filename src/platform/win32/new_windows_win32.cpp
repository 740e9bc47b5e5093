#include "platform/win32/new_windows_win32.h"

#include "platform/win32/webview2_handler_win32.h"
#include "platform/win32/wide_out_win32.h"
#include "platform/windows/wide_text.h"

namespace ardesia::win32 {
namespace {

bool is_blank(const std::string& url) { return url.empty() || url.rfind("about:blank", 0) == 0; }

}  // namespace

EventRegistration watch_new_window_requests(ICoreWebView2* view,
                                            std::function<bool(const std::string& url)> policy) {
  const auto handler = make_handler<ICoreWebView2NewWindowRequestedEventHandler>(
      [policy = std::move(policy)](ICoreWebView2* sender,
                                   ICoreWebView2NewWindowRequestedEventArgs* args) {
        if (args == nullptr) return S_OK;
        args->put_Handled(TRUE);
        const std::string url = utf8_out([&](LPWSTR* out) { return args->get_Uri(out); });
        if (sender == nullptr || !policy || is_blank(url) || !policy(url)) return S_OK;
        sender->Navigate(platform::wide_from_utf8(url).c_str());
        return S_OK;
      });
  return EventRegistration::add(view, &ICoreWebView2::add_NewWindowRequested,
                                &ICoreWebView2::remove_NewWindowRequested, handler);
}

}  // namespace ardesia::win32
