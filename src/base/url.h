#pragma once

#include <optional>
#include <string>

namespace ardesia {

// The shell's own scheme, under which it serves the embedded pages. The shell
// registers it with the engine with host syntax, so its URLs read like web
// URLs without userinfo or port.
inline constexpr char kAppScheme[] = "ardesia-app";

// An absolute URL as the engine reads it, split into the parts the policies
// look at. Web URLs (http, https, ws, wss, ftp and the app scheme) have a
// host and a path; every other scheme (mailto:, tel:, data:, the link scheme
// "ardesia:", ...) is all path, even after "//", as the engine reads it.
struct Url {
  std::string scheme;    // lower-case, without ":"
  std::string userinfo;  // "user" or "user:password", percent-encoded; empty when none
  std::string host;      // lower-case domain, dotted IPv4 or "[IPv6]"; empty when none
  std::string port;      // digits; empty when none is given or it is the scheme's default
  std::string path;      // "/" at least for web URLs; the whole opaque text otherwise
  std::string query;     // without "?"
  std::string fragment;  // without "#"
  bool has_query = false;
  bool has_fragment = false;
  // The URL serialised as the engine's `URL.href`.
  std::string text;

  // Port as a number, with the scheme's default when none is given (0 when unknown).
  int effective_port() const;
};

// Reads an absolute URL the way the engine's `new URL(text)` does; nullopt
// where the engine throws, for relative text, for file: URLs, and for hosts
// that need IDNA (non-ASCII), which the engine would map and accept: none of
// those is ever one of ours.
std::optional<Url> parse_url(const std::string& text);

// The URL for programs that read RFC 3986 strictly, as the desktop's URL
// handlers do: `text` with what the engine leaves as it is but RFC 3986 does
// not allow after the host (\ ^ ` { | } [ ], a "%" that starts no escape)
// percent-encoded.
std::string strict_text(const Url& url);

// True when `host` is `domain` or a sub-domain of it.
bool host_within(const std::string& host, const std::string& domain);

}  // namespace ardesia
