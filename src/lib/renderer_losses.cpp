#include "lib/renderer_losses.h"

#include <string_view>

#include "base/url_encoding.h"

namespace ardesia {
namespace {

// A name that never resolves (".invalid" is kept out of the DNS), so the
// button goes nowhere should nothing take it; the engines ask the shell
// before any navigation to it, which they do not for about:blank.
constexpr std::string_view kRetryTarget = "https://riprova.invalid/";

// Fits the mini player's 400 × 150 as well as the main window.
constexpr std::string_view kRetryPage =
    "<!doctype html><html lang=\"it\"><head><meta charset=\"utf-8\">"
    "<title>Ardesia</title><style>"
    "html,body{margin:0;height:100%;background:#0e0906;color:#f4e9d8;"
    "font:14px 'Segoe UI',system-ui,sans-serif}"
    "body{display:flex;flex-direction:column;align-items:center;justify-content:center;"
    "gap:10px;text-align:center;padding:0 12px;box-sizing:border-box}"
    "p{margin:0}a{padding:6px 18px;border-radius:16px;background:#d99a5b;color:#120b07;"
    "text-decoration:none;font-weight:600}"
    "</style></head><body>"
    "<p>La pagina si è interrotta più volte di seguito.</p>"
    "<a id=\"riprova\" href=\"https://riprova.invalid/\">Riprova</a>"
    "</body></html>";

}  // namespace

RendererLossAnswer RendererLosses::lost(std::int64_t now_ms) {
  while (!recent_.empty() && now_ms - recent_.front() >= kWindowMs) recent_.pop_front();
  if (static_cast<int>(recent_.size()) >= kReloadsInARow) {
    recent_.clear();
    return RendererLossAnswer::OfferRetry;
  }
  recent_.push_back(now_ms);
  return RendererLossAnswer::Reload;
}

std::string retry_page_url() {
  std::string url = "data:text/html;charset=utf-8,";
  for (const char c : kRetryPage) {
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                       (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_';
    url += plain ? std::string(1, c) : url_parts::percent_escape(byte);
  }
  return url;
}

bool is_retry_request(const std::string& url) { return url == kRetryTarget; }

}  // namespace ardesia
