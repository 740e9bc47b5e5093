#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ardesia::url_parts {

// The URL as the parser builds it. A web URL (a special scheme, or a scheme
// the engine registers with host syntax) has a host and a path of segments;
// any other URL is its scheme and an opaque path.
struct UrlRecord {
  std::string scheme;
  std::string username;
  std::string password;
  std::string host;
  std::optional<int> port;
  std::vector<std::string> path;
  std::optional<std::string> opaque_path;
  std::optional<std::string> query;
  std::optional<std::string> fragment;
};

// The default port of a web scheme; 0 when it has none.
int default_port(std::string_view scheme);

// Reads an absolute URL the way the engine's `new URL(text)` does: the URL
// Standard's basic parser (no base, no state override) with the engine's
// differences. nullopt where the engine throws.
std::optional<UrlRecord> parse_url_record(std::string_view text);

}  // namespace ardesia::url_parts
