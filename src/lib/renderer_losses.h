#pragma once

#include <cstdint>
#include <deque>
#include <string>

namespace ardesia {

// What a shell does when the engine process running a window's page went away.
enum class RendererLossAnswer {
  Reload,      // load the page again and tell the member why it started over
  OfferRetry,  // show the retry page: loading it again has not held
};

// The recent losses of one window's page. A page that takes its process down
// as soon as it loads would otherwise be loaded again without end: the third
// loss within a minute offers the retry page instead, and the member's retry
// starts the count again.
class RendererLosses {
 public:
  static constexpr int kReloadsInARow = 2;
  static constexpr std::int64_t kWindowMs = 60'000;

  // `now_ms` on the monotonic clock.
  RendererLossAnswer lost(std::int64_t now_ms);

 private:
  std::deque<std::int64_t> recent_;
};

// The retry page, as a data: address: a short Italian message and a button,
// no script. Its button is a link that the shell takes as the member's retry
// (`is_retry_request`) and answers by loading the window's page again.
std::string retry_page_url();

// Whether a navigation away from the retry page, to `url`, is its button.
bool is_retry_request(const std::string& url);

}  // namespace ardesia
