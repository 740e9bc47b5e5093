#include "lib/url.h"

#include <uriparser/Uri.h>

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

namespace ardesia {
namespace {

std::string range_text(const UriTextRangeA& range) {
  if (range.first == nullptr || range.afterLast == nullptr) return {};
  return std::string(range.first, range.afterLast);
}

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

struct UriDeleter {
  void operator()(UriUriA* uri) const {
    uriFreeUriMembersA(uri);
    delete uri;
  }
};
using UriHandle = std::unique_ptr<UriUriA, UriDeleter>;

// Browsers take these in a URL and send them percent-encoded; a strict
// RFC 3986 parser refuses them. The backslash stays refused: browsers read it
// as a slash, so encoding it would read the URL differently from them.
bool needs_encoding(unsigned char c) {
  static constexpr std::string_view kRefused = "\"<>^`{|}";
  return c >= 0x80 || kRefused.find(static_cast<char>(c)) != std::string_view::npos;
}

std::string browser_encoded(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(text.size());
  for (const unsigned char c : text) {
    if (needs_encoding(c)) {
      encoded += '%';
      encoded += kHex[c >> 4];
      encoded += kHex[c & 0x0f];
    } else {
      encoded += static_cast<char>(c);
    }
  }
  return encoded;
}

}  // namespace

int Url::effective_port() const {
  if (!port.empty()) {
    if (port.size() > 5 || !std::all_of(port.begin(), port.end(), ::isdigit)) return 0;
    return std::stoi(port);
  }
  if (scheme == "https") return 443;
  if (scheme == "http") return 80;
  return 0;
}

std::optional<Url> parse_url(const std::string& text) {
  // Control characters and spaces never belong in a URL; uriparser would
  // reject most of them anyway, this keeps the rule obvious.
  if (std::any_of(text.begin(), text.end(),
                  [](unsigned char c) { return c <= 0x20 || c == 0x7f; })) {
    return std::nullopt;
  }
  const std::string encoded = browser_encoded(text);
  UriHandle uri(new UriUriA{});
  const char* error_pos = nullptr;
  if (uriParseSingleUriA(uri.get(), encoded.c_str(), &error_pos) != URI_SUCCESS) {
    return std::nullopt;
  }
  if (uri->scheme.first == nullptr) return std::nullopt;
  uriNormalizeSyntaxA(uri.get());

  Url url;
  url.scheme = lower(range_text(uri->scheme));
  url.userinfo = range_text(uri->userInfo);
  url.host = lower(range_text(uri->hostText));
  url.port = range_text(uri->portText);
  const bool rooted = uri->hostText.first != nullptr || uri->absolutePath;
  for (const UriPathSegmentA* segment = uri->pathHead; segment != nullptr;
       segment = segment->next) {
    if (rooted || segment != uri->pathHead) url.path += "/";
    url.path += range_text(segment->text);
  }
  if (url.path.empty() && (uri->hostText.first != nullptr)) url.path = "/";
  if (uri->query.first != nullptr) {
    url.has_query = true;
    url.query = range_text(uri->query);
  }
  url.fragment = range_text(uri->fragment);

  int chars = 0;
  if (uriToStringCharsRequiredA(uri.get(), &chars) != URI_SUCCESS) return std::nullopt;
  std::vector<char> buffer(static_cast<std::size_t>(chars) + 1);
  if (uriToStringA(buffer.data(), uri.get(), chars + 1, nullptr) != URI_SUCCESS) {
    return std::nullopt;
  }
  url.text = buffer.data();
  if (url.path == "/" && url.text == url.scheme + "://" + range_text(uri->hostText)) {
    url.text += "/";
  }
  return url;
}

bool host_within(const std::string& host, const std::string& domain) {
  if (domain.empty()) return false;
  return host == domain || (host.size() > domain.size() && host.ends_with("." + domain));
}

}  // namespace ardesia
