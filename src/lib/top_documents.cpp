#include "lib/top_documents.h"

#include "base/url.h"
#include "lib/app.h"
#include "lib/commands.h"

namespace ardesia {
namespace {

// As the engine writes them: the app builds its address, the engine reports
// the one it committed.
bool same_address(const std::string& a, const std::string& b) {
  const auto left = parse_url(a);
  const auto right = parse_url(b);
  return left && right && strict_text(*left) == strict_text(*right);
}

}  // namespace

void TopDocuments::load_started(const std::string& label, const std::string& url) {
  std::lock_guard lock(mutex_);
  auto& document = documents_[label];
  if (same_address(url, document.committed_url)) {
    document.pending_from.reset();
  } else {
    document.pending_from = document.committed_url;
  }
}

void TopDocuments::load_ended(const std::string& label, const std::string& committed_url) {
  std::lock_guard lock(mutex_);
  auto& document = documents_[label];
  document.committed_url = committed_url;
  document.pending_from.reset();
}

bool TopDocuments::settled(const Caller& caller) {
  std::lock_guard lock(mutex_);
  auto& document = documents_[caller.window_label];
  if (document.pending_from && *document.pending_from == caller.page_url) return false;
  // Another document calls: the load has committed.
  document.pending_from.reset();
  document.committed_url = caller.page_url;
  return true;
}

bool load_in_window(App& app, const std::string& label, const std::string& url) {
  app.top_documents.load_started(label, url);
  return app.ports.webviews.navigate(label, url);
}

}  // namespace ardesia
