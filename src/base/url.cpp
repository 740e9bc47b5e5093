#include "base/url.h"

#include <charconv>

#include "base/url_encoding.h"
#include "base/url_parser.h"

namespace ardesia {
namespace {

using url_parts::UrlRecord;

std::string serialised_path(const UrlRecord& record) {
  if (record.opaque_path) return *record.opaque_path;
  std::string out;
  for (const auto& segment : record.path) out += "/" + segment;
  return out;
}

Url to_url(const UrlRecord& record) {
  Url url;
  url.scheme = record.scheme;
  url.userinfo = record.username;
  if (!record.password.empty()) url.userinfo += ":" + record.password;
  url.host = record.host;
  if (record.port) url.port = std::to_string(*record.port);
  url.path = serialised_path(record);
  url.has_query = record.query.has_value();
  url.query = record.query.value_or("");
  url.has_fragment = record.fragment.has_value();
  url.fragment = record.fragment.value_or("");

  url.text = url.scheme + ":";
  if (!record.opaque_path) {
    url.text += "//";
    if (!url.userinfo.empty()) url.text += url.userinfo + "@";
    url.text += url.host;
    if (!url.port.empty()) url.text += ":" + url.port;
  }
  url.text += url.path;
  if (url.has_query) url.text += "?" + url.query;
  if (url.has_fragment) url.text += "#" + url.fragment;
  return url;
}

// RFC 3986's unreserved and sub-delims characters, and the delimiters a path,
// query or fragment may hold.
bool allowed_after_host(char c) {
  static constexpr std::string_view kSymbols = "-._~!$&'()*+,;=:@/?";
  return url_parts::is_ascii_alpha(c) || url_parts::is_ascii_digit(c) ||
         kSymbols.find(c) != std::string_view::npos;
}

std::string strictly_encoded(std::string_view part) {
  std::string out;
  for (std::size_t i = 0; i < part.size(); ++i) {
    const char c = part[i];
    const bool escape = c == '%' && url_parts::escaped_byte_at(part, i) >= 0;
    if (escape || allowed_after_host(c)) {
      out += c;
    } else {
      out += url_parts::percent_escape(static_cast<unsigned char>(c));
    }
  }
  return out;
}

}  // namespace

int Url::effective_port() const {
  if (!port.empty()) {
    int value = 0;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
    return error == std::errc() && end == port.data() + port.size() ? value : 0;
  }
  return url_parts::default_port(scheme);
}

std::optional<Url> parse_url(const std::string& text) {
  const auto record = url_parts::parse_url_record(text);
  if (!record) return std::nullopt;
  return to_url(*record);
}

std::string strict_text(const Url& url) {
  std::size_t tail = url.path.size();
  if (url.has_query) tail += 1 + url.query.size();
  if (url.has_fragment) tail += 1 + url.fragment.size();
  std::string out = url.text.substr(0, url.text.size() - tail) + strictly_encoded(url.path);
  if (url.has_query) out += "?" + strictly_encoded(url.query);
  if (url.has_fragment) out += "#" + strictly_encoded(url.fragment);
  return out;
}

bool host_within(const std::string& host, const std::string& domain) {
  if (domain.empty()) return false;
  return host == domain || (host.size() > domain.size() && host.ends_with("." + domain));
}

}  // namespace ardesia
