#include "base/url_encoding.h"

namespace ardesia::url_parts {
namespace {

// What each set encodes besides C0 controls and everything above 0x7E.
constexpr std::string_view kFragmentChars = " \"<>`";
constexpr std::string_view kQueryChars = " \"#'<>";
constexpr std::string_view kPathChars = " \"#<>?^`{|}";
constexpr std::string_view kUserinfoChars = " \"#'/:;<=>?@[\\]^`{|}";
constexpr std::string_view kMailboxChars = " \"<>`{|}";

std::string_view chars_of(EncodeSet set) {
  switch (set) {
    case EncodeSet::C0Control:
      return {};
    case EncodeSet::Fragment:
      return kFragmentChars;
    case EncodeSet::Query:
      return kQueryChars;
    case EncodeSet::Path:
      return kPathChars;
    case EncodeSet::Userinfo:
      return kUserinfoChars;
    case EncodeSet::Mailbox:
      return kMailboxChars;
  }
  return {};
}

int hex_value(char c) {
  if (is_ascii_digit(c)) return c - '0';
  return ascii_lower(c) - 'a' + 10;
}

}  // namespace

void append_encoded(std::string& out, unsigned char c, EncodeSet set) {
  const bool encoded =
      c < 0x20 || c > 0x7e || chars_of(set).find(static_cast<char>(c)) != std::string_view::npos;
  if (encoded) {
    out += percent_escape(c);
  } else {
    out += static_cast<char>(c);
  }
}

std::string percent_escape(unsigned char c) {
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  return {'%', kHexDigits[c >> 4], kHexDigits[c & 0x0f]};
}

int escaped_byte_at(std::string_view text, std::size_t at) {
  if (at + 2 >= text.size() || text[at] != '%' || !is_ascii_hex_digit(text[at + 1]) ||
      !is_ascii_hex_digit(text[at + 2])) {
    return -1;
  }
  return hex_value(text[at + 1]) * 16 + hex_value(text[at + 2]);
}

std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (const int byte = escaped_byte_at(text, i); byte >= 0) {
      out += static_cast<char>(byte);
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

bool is_ascii_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

bool is_ascii_hex_digit(char c) {
  return is_ascii_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace ardesia::url_parts
