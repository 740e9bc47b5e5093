#include "base/url_host.h"

#include <algorithm>

#include "base/url_encoding.h"
#include "base/url_ip.h"

namespace ardesia::url_parts {
namespace {

// How the engine writes each ASCII character of a domain, once
// percent-decoded: kept (letters lower-cased), percent-encoded, or refused
// (every character not listed, as "%", "/", ":", ";", "[", "^", "~").
constexpr std::string_view kKeptSymbols = "+-._";
constexpr std::string_view kEncodedSymbols = " !\"#$&'()*,<=>@`{|}";

// The engine maps a domain through IDNA only when it is not all ASCII; an
// ASCII domain, punycode ("xn--") labels included, is taken as written,
// lower-cased, whether or not its labels decode.
bool needs_idna(std::string_view domain) {
  return std::any_of(domain.begin(), domain.end(),
                     [](char c) { return static_cast<unsigned char>(c) > 0x7f; });
}

std::optional<std::string> written_domain(std::string_view decoded) {
  std::string out;
  for (const char c : decoded) {
    if (is_ascii_alpha(c) || is_ascii_digit(c) || kKeptSymbols.find(c) != std::string_view::npos) {
      out += ascii_lower(c);
    } else if (kEncodedSymbols.find(c) != std::string_view::npos) {
      out += percent_escape(static_cast<unsigned char>(c));
    } else {
      return std::nullopt;
    }
  }
  return out;
}

}  // namespace

std::optional<std::string> parse_host(std::string_view input) {
  if (input.starts_with('[')) {
    if (!input.ends_with(']')) return std::nullopt;
    return parse_ipv6(percent_decode(input.substr(1, input.size() - 2)));
  }
  std::string decoded = percent_decode(input);
  std::transform(decoded.begin(), decoded.end(), decoded.begin(), ascii_lower);
  if (decoded.empty() || needs_idna(decoded)) return std::nullopt;
  const auto domain = written_domain(decoded);
  if (!domain) return std::nullopt;
  if (ends_in_a_number(*domain)) return parse_ipv4(*domain);
  return domain;
}

}  // namespace ardesia::url_parts
