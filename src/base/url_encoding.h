#pragma once

#include <string>
#include <string_view>

namespace ardesia::url_parts {

// Which characters each part of a URL percent-encodes, as the engine does:
// the URL Standard's sets, except that the query always takes the special
// schemes' set (with "'"), the path adds "|" and the userinfo adds "'";
// and a set of the engine's own for the addresses of mailto: URLs.
enum class EncodeSet { C0Control, Fragment, Query, Path, Userinfo, Mailbox };

// Appends `c`, percent-encoded when it falls in `set`. Bytes of multi-byte
// UTF-8 sequences are all above 0x7E, so encoding byte by byte is the same as
// encoding each code point's UTF-8 form.
void append_encoded(std::string& out, unsigned char c, EncodeSet set);

// `c` as "%XY" with upper-case hex digits.
std::string percent_escape(unsigned char c);

// The byte a "%XY" at `at` stands for; -1 when there is none.
int escaped_byte_at(std::string_view text, std::size_t at);

// Turns every "%XY" with two hex digits into its byte; other "%" stay.
std::string percent_decode(std::string_view text);

bool is_ascii_alpha(char c);
bool is_ascii_digit(char c);
bool is_ascii_hex_digit(char c);
char ascii_lower(char c);

}  // namespace ardesia::url_parts
