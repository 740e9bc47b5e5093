#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ardesia::url_parts {

// True when the last dot-separated label is a number, so the whole host must
// read as an IPv4 address (or be refused).
bool ends_in_a_number(std::string_view host);

// IPv4 in any form browsers take ("127.1", "0x7f.1", "017700000001",
// "2130706433"), serialised in dotted decimal; nullopt when it is not one.
std::optional<std::string> parse_ipv4(std::string_view host);

// The text between the brackets, serialised with "::" compression and in
// brackets; nullopt when it is not an IPv6 address.
std::optional<std::string> parse_ipv6(std::string_view text);

}  // namespace ardesia::url_parts
