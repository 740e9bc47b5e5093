#pragma once

#include <atomic>
#include <functional>
#include <string_view>

#include "ports/http.h"

namespace ardesia::win32 {

// The most redirects one request follows, as the Qt shell's.
inline constexpr int kMaxRedirects = 5;

// One GET through WinHTTP, blocking the calling thread (a worker, never the
// UI thread). Every chunk of the body goes to `write` (false stops the
// transfer). True when the whole transfer succeeded: the URL and every
// redirect of `scheme` ("https" for the program; the tests also run it on
// "http" against a local server), at most kMaxRedirects of them, a final
// status 200..299, no more than max_bytes, no stall longer than
// stall_timeout_ms, all within total_timeout_ms, and `stop` never set.
// Certificate errors always fail: no security flag is ever relaxed.
bool run_transfer(const ports::HttpRequest& request, std::string_view scheme,
                  const std::function<bool(std::string_view chunk)>& write,
                  const std::atomic<bool>& stop);

}  // namespace ardesia::win32
