#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ardesia::url_parts {

// Reads the host of a web URL as the engine does and returns it serialised:
// a lower-case domain, dotted-decimal IPv4 or bracketed IPv6; nullopt
// refuses the URL.
//
// Domains that need IDNA (non-ASCII after percent-decoding) are refused: the
// engine would map them to punycode, and no such host is ever one of ours.
// Punycode labels ("xn--") are ASCII: taken as written, as the engine takes
// them.
std::optional<std::string> parse_host(std::string_view input);

}  // namespace ardesia::url_parts
