#pragma once

#include <optional>
#include <string>

namespace ardesia {

// An absolute URL split into the parts the policies look at. Scheme and host
// are lower-cased, as a browser's parser leaves them.
struct Url {
  std::string scheme;
  std::string userinfo;
  std::string host;
  std::string port;  // empty when the URL names none
  std::string path;  // "/" for an authority with an empty path
  std::string query;     // without "?"
  std::string fragment;  // without "#"
  bool has_query = false;
  // The whole URL in normalised form (scheme and host lower-cased, dot
  // segments removed, percent-encodings tidied).
  std::string text;

  // Port as a number, with the scheme's default when none is given (0 when unknown).
  int effective_port() const;
};

// RFC 3986 parse of an absolute URL; nullopt for relative or malformed text.
// Like a browser, it takes non-ASCII bytes and " < > ^ ` { | } and
// percent-encodes them in `text`.
std::optional<Url> parse_url(const std::string& text);

// True when `host` is `domain` or a sub-domain of it.
bool host_within(const std::string& host, const std::string& domain);

}  // namespace ardesia
