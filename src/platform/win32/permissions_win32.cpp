#include "platform/win32/permissions_win32.h"

#include "base/url.h"
#include "platform/win32/webview2_handler_win32.h"
#include "platform/win32/wide_out_win32.h"

namespace ardesia::win32 {
namespace {

// "scheme://host[:port]" of a web URL, as the site origin is written.
std::optional<std::string> origin_of(const std::string& text) {
  const auto url = parse_url(text);
  if (!url || url->host.empty()) return std::nullopt;
  return url->scheme + "://" + url->host + (url->port.empty() ? "" : ":" + url->port);
}

}  // namespace

bool permission_granted(COREWEBVIEW2_PERMISSION_KIND kind, const std::string& url,
                        const std::string& site_origin) {
  if (kind != COREWEBVIEW2_PERMISSION_KIND_NOTIFICATIONS) return false;
  const auto origin = origin_of(url);
  return origin && origin == origin_of(site_origin);
}

EventRegistration answer_permission_requests(ICoreWebView2* view, std::string site_origin) {
  const auto handler = make_handler<ICoreWebView2PermissionRequestedEventHandler>(
      [site_origin = std::move(site_origin)](ICoreWebView2*,
                                             ICoreWebView2PermissionRequestedEventArgs* args) {
        if (args == nullptr) return S_OK;
        COREWEBVIEW2_PERMISSION_KIND kind = COREWEBVIEW2_PERMISSION_KIND_UNKNOWN_PERMISSION;
        args->get_PermissionKind(&kind);
        const std::string url = utf8_out([&](LPWSTR* out) { return args->get_Uri(out); });
        args->put_State(permission_granted(kind, url, site_origin)
                            ? COREWEBVIEW2_PERMISSION_STATE_ALLOW
                            : COREWEBVIEW2_PERMISSION_STATE_DENY);
        return S_OK;
      });
  return EventRegistration::add(view, &ICoreWebView2::add_PermissionRequested,
                                &ICoreWebView2::remove_PermissionRequested, handler);
}

}  // namespace ardesia::win32
