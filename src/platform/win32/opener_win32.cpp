#include "platform/win32/opener_win32.h"

#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "base/url.h"
#include "platform/windows/wide_text.h"

namespace ardesia::win32 {
namespace {

constexpr std::array<std::string_view, 4> kOpenableSchemes{"http", "https", "mailto", "tel"};

}  // namespace

std::optional<std::wstring> openable_url(const std::string& url) {
  const auto parsed = parse_url(url);
  if (!parsed || std::ranges::find(kOpenableSchemes, parsed->scheme) == kOpenableSchemes.end()) {
    return std::nullopt;
  }
  // The handlers read RFC 3986 strictly; the text starts with the scheme, so
  // the shell takes it for a URL, never for a path.
  return platform::wide_from_utf8(strict_text(*parsed));
}

bool Opener::open_url(const std::string& url) {
  const auto text = openable_url(url);
  if (!text) return false;
  SHELLEXECUTEINFOW execute{};
  execute.cbSize = sizeof execute;
  // NOASYNC: the hand-over finishes before the call returns (no message loop
  // needed on this thread); FLAG_NO_UI: a missing handler is reported, not shown.
  // https://learn.microsoft.com/windows/win32/api/shellapi/ns-shellapi-shellexecuteinfow
  execute.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  execute.lpVerb = L"open";
  execute.lpFile = text->c_str();
  execute.nShow = SW_SHOWNORMAL;
  return ShellExecuteExW(&execute) != FALSE;
}

}  // namespace ardesia::win32
