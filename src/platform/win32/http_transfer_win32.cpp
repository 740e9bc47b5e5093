#include "platform/win32/http_transfer_win32.h"

#include <windows.h>

#include <shlwapi.h>
#include <winhttp.h>

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "base/url.h"
#include "platform/windows/wide_text.h"

namespace ardesia::win32 {
namespace {

struct InternetDeleter {
  void operator()(HINTERNET handle) const { WinHttpCloseHandle(handle); }
};
using UniqueInternet = std::unique_ptr<std::remove_pointer_t<HINTERNET>, InternetDeleter>;

constexpr std::array<DWORD, 5> kRedirectStatuses{301, 302, 303, 307, 308};

// The monotonic deadline of the whole transfer, and what is left of it.
class Deadline {
 public:
  explicit Deadline(std::int64_t total_ms)
      : end_ms_(static_cast<std::int64_t>(GetTickCount64()) + std::max<std::int64_t>(total_ms, 0)) {
  }
  std::int64_t left_ms() const { return end_ms_ - static_cast<std::int64_t>(GetTickCount64()); }
  bool passed() const { return left_ms() <= 0; }

 private:
  std::int64_t end_ms_;
};

// A wait for the network: no longer than a stall, nor than what is left.
int wait_ms(const ports::HttpRequest& request, const Deadline& deadline) {
  return static_cast<int>(std::clamp<std::int64_t>(
      std::min(request.stall_timeout_ms, deadline.left_ms()), 1, std::numeric_limits<int>::max()));
}

std::optional<Url> parse_of_scheme(const std::string& text, std::string_view scheme) {
  auto url = parse_url(text);
  // Credentials in a URL are never sent anywhere.
  if (!url || url->scheme != scheme || url->host.empty() || !url->userinfo.empty()) {
    return std::nullopt;
  }
  return url;
}

// "[::1]" is written without its brackets for WinHttpConnect.
std::wstring connect_host(const Url& url) {
  std::string host = url.host;
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  return platform::wide_from_utf8(host);
}

std::wstring path_and_query(const Url& url) {
  return platform::wide_from_utf8(url.has_query ? url.path + "?" + url.query : url.path);
}

std::optional<DWORD> number_header(HINTERNET request, DWORD query) {
  DWORD value = 0;
  DWORD size = sizeof value;
  if (!WinHttpQueryHeaders(request, query | WINHTTP_QUERY_FLAG_NUMBER, WINHTTP_HEADER_NAME_BY_INDEX,
                           &value, &size, WINHTTP_NO_HEADER_INDEX)) {
    return std::nullopt;
  }
  return value;
}

// Content-Length as the server announced it; nullopt when it did not.
std::optional<std::uint64_t> content_length(HINTERNET request) {
  wchar_t text[32] = {};
  DWORD size = sizeof text;
  if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_CONTENT_LENGTH, WINHTTP_HEADER_NAME_BY_INDEX,
                           text, &size, WINHTTP_NO_HEADER_INDEX)) {
    return std::nullopt;
  }
  wchar_t* end = nullptr;
  const unsigned long long length = wcstoull(text, &end, 10);
  if (end == text) return std::nullopt;
  return length;
}

// The redirect's target made absolute against the URL it came from.
std::optional<std::string> redirect_target(HINTERNET request, const Url& from) {
  DWORD size = 0;
  WinHttpQueryHeaders(request, WINHTTP_QUERY_LOCATION, WINHTTP_HEADER_NAME_BY_INDEX,
                      WINHTTP_NO_OUTPUT_BUFFER, &size, WINHTTP_NO_HEADER_INDEX);
  if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0) return std::nullopt;
  std::wstring location(size / sizeof(wchar_t), L'\0');
  if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_LOCATION, WINHTTP_HEADER_NAME_BY_INDEX,
                           location.data(), &size, WINHTTP_NO_HEADER_INDEX)) {
    return std::nullopt;
  }
  location.resize(size / sizeof(wchar_t));
  const std::wstring base = platform::wide_from_utf8(from.text);
  std::wstring combined(base.size() + location.size() + 1, L'\0');
  DWORD length = static_cast<DWORD>(combined.size());
  HRESULT result = UrlCombineW(base.c_str(), location.c_str(), combined.data(), &length, 0);
  if (result == E_POINTER) {  // `length` now says how much it needs
    combined.resize(length + 1);
    length = static_cast<DWORD>(combined.size());
    result = UrlCombineW(base.c_str(), location.c_str(), combined.data(), &length, 0);
  }
  if (result != S_OK) return std::nullopt;
  combined.resize(length);
  return platform::utf8_from_wide(combined);
}

enum class Step { Body, Redirect, Fail };

struct Exchange {
  UniqueInternet connection;
  UniqueInternet request;
};

// Sends one GET and reads its head: the body follows, or a redirect, or nothing.
Step send(HINTERNET session, const Url& url, const ports::HttpRequest& request,
          const Deadline& deadline, Exchange& exchange) {
  exchange.connection.reset(WinHttpConnect(session, connect_host(url).c_str(),
                                           static_cast<INTERNET_PORT>(url.effective_port()), 0));
  if (!exchange.connection) return Step::Fail;
  const std::wstring path = path_and_query(url);
  const DWORD flags = url.scheme == "https" ? WINHTTP_FLAG_SECURE : 0;
  exchange.request.reset(WinHttpOpenRequest(exchange.connection.get(), L"GET", path.c_str(),
                                            nullptr, WINHTTP_NO_REFERER,
                                            WINHTTP_DEFAULT_ACCEPT_TYPES, flags));
  HINTERNET handle = exchange.request.get();
  if (handle == nullptr) return Step::Fail;
  // Redirects are followed here, each target checked before it is asked.
  DWORD never = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
  if (!WinHttpSetOption(handle, WINHTTP_OPTION_REDIRECT_POLICY, &never, sizeof never)) {
    return Step::Fail;
  }
  const int wait = wait_ms(request, deadline);
  if (!WinHttpSetTimeouts(handle, wait, wait, wait, wait)) return Step::Fail;
  const std::wstring accept = request.accept.empty()
                                  ? std::wstring()
                                  : L"Accept: " + platform::wide_from_utf8(request.accept);
  if (!WinHttpSendRequest(handle, accept.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : accept.c_str(),
                          static_cast<DWORD>(accept.size()), WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
      !WinHttpReceiveResponse(handle, nullptr)) {
    return Step::Fail;
  }
  const auto status = number_header(handle, WINHTTP_QUERY_STATUS_CODE);
  if (!status) return Step::Fail;
  if (std::ranges::find(kRedirectStatuses, *status) != kRedirectStatuses.end()) {
    return Step::Redirect;
  }
  if (*status < 200 || *status > 299) return Step::Fail;
  return Step::Body;
}

bool read_body(HINTERNET handle, const ports::HttpRequest& request, const Deadline& deadline,
               const std::function<bool(std::string_view)>& write, const std::atomic<bool>& stop) {
  // Refuse an announced oversize body before any of it arrives.
  if (const auto length = content_length(handle); length && *length > request.max_bytes) {
    return false;
  }
  std::vector<char> buffer(64 * 1024);
  std::uint64_t received = 0;
  for (;;) {
    if (stop.load() || deadline.passed()) return false;
    DWORD timeout = static_cast<DWORD>(wait_ms(request, deadline));
    WinHttpSetOption(handle, WINHTTP_OPTION_RECEIVE_TIMEOUT, &timeout, sizeof timeout);
    DWORD read = 0;
    if (!WinHttpReadData(handle, buffer.data(), static_cast<DWORD>(buffer.size()), &read)) {
      return false;
    }
    if (read == 0) return !stop.load() && !deadline.passed();  // the end of the body
    received += read;
    if (received > request.max_bytes || !write(std::string_view(buffer.data(), read))) {
      return false;
    }
  }
}

}  // namespace

bool run_transfer(const ports::HttpRequest& request, std::string_view scheme,
                  const std::function<bool(std::string_view chunk)>& write,
                  const std::atomic<bool>& stop) {
  auto url = parse_of_scheme(request.url, scheme);
  if (!url) return false;
  const Deadline deadline(request.total_timeout_ms);
  // The system's proxy settings, as the user's browser has them (Windows 8.1 on).
  const UniqueInternet session(WinHttpOpen(L"Ardesia", WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY,
                                           WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
  if (!session) return false;
  for (int redirects = 0;; ++redirects) {
    if (stop.load() || deadline.passed()) return false;
    Exchange exchange;
    switch (send(session.get(), *url, request, deadline, exchange)) {
      case Step::Fail:
        return false;
      case Step::Body:
        return read_body(exchange.request.get(), request, deadline, write, stop);
      case Step::Redirect: {
        if (redirects == kMaxRedirects) return false;
        const auto target = redirect_target(exchange.request.get(), *url);
        if (!target) return false;
        url = parse_of_scheme(*target, scheme);
        if (!url) return false;  // e.g. https to http
        break;
      }
    }
  }
}

}  // namespace ardesia::win32
