#pragma once

#include <string>
#include <string_view>

namespace ardesia::notifiche {

// Site text may hold anything; these make it safe for each place it goes.

// Valid UTF-8: each byte that starts no valid sequence becomes U+FFFD.
std::string valid_utf8(std::string_view text);

// Full Unicode lower-casing (special mappings included), of valid_utf8(text).
std::string full_lowercase(std::string_view text);

// Text for XML content or a quoted attribute: markup characters escaped,
// characters XML 1.0 cannot carry at all (most C0 controls, U+FFFE, U+FFFF)
// dropped; invalid UTF-8 becomes U+FFFD.
std::string xml_escape(std::string_view text);

// A JSON string literal that is also a safe JavaScript literal (all non-ASCII
// escaped); invalid UTF-8 becomes U+FFFD.
std::string js_string_literal(std::string_view text);

}  // namespace ardesia::notifiche
