#include "notifiche/text.h"

#include <utf8proc.h>

#include <array>
#include <cstdint>

#include "base/json.h"

namespace ardesia::notifiche {
namespace {

constexpr std::int32_t kReplacement = 0xFFFD;

// Calls `visit` with every scalar value; a byte that starts no valid sequence
// counts as one U+FFFD.
template <typename Visit>
void for_each_scalar(std::string_view text, Visit visit) {
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  auto left = static_cast<utf8proc_ssize_t>(text.size());
  while (left > 0) {
    utf8proc_int32_t scalar = 0;
    const utf8proc_ssize_t length = utf8proc_iterate(bytes, left, &scalar);
    if (length <= 0) {
      visit(kReplacement);
      ++bytes;
      --left;
      continue;
    }
    visit(scalar);
    bytes += length;
    left -= length;
  }
}

void append_scalar(std::string& out, std::int32_t scalar) {
  std::array<utf8proc_uint8_t, 4> buffer{};
  const auto length = utf8proc_encode_char(scalar, buffer.data());
  out.append(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(length));
}

// Lower-case mappings that are longer than one scalar value (SpecialCasing,
// unconditional); every other scalar maps one to one.
struct SpecialLowercase {
  std::int32_t scalar;
  std::string_view lowercase;
};
constexpr std::array<SpecialLowercase, 1> kSpecialLowercase{{
    {0x0130, "i\xCC\x87"},  // LATIN CAPITAL LETTER I WITH DOT ABOVE -> i + COMBINING DOT ABOVE
}};

bool allowed_in_xml(std::int32_t scalar) {
  if (scalar < 0x20) return scalar == '\t' || scalar == '\n' || scalar == '\r';
  return scalar != 0xFFFE && scalar != 0xFFFF;
}

}  // namespace

std::string valid_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for_each_scalar(text, [&](std::int32_t scalar) { append_scalar(out, scalar); });
  return out;
}

std::string full_lowercase(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for_each_scalar(text, [&](std::int32_t scalar) {
    for (const auto& special : kSpecialLowercase) {
      if (special.scalar == scalar) {
        out += special.lowercase;
        return;
      }
    }
    append_scalar(out, utf8proc_tolower(scalar));
  });
  return out;
}

std::string xml_escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for_each_scalar(text, [&](std::int32_t scalar) {
    switch (scalar) {
      case '&':
        out += "&amp;";
        return;
      case '<':
        out += "&lt;";
        return;
      case '>':
        out += "&gt;";
        return;
      case '"':
        out += "&quot;";
        return;
      case '\'':
        out += "&apos;";
        return;
      default:
        if (allowed_in_xml(scalar)) append_scalar(out, scalar);
    }
  });
  return out;
}

std::string js_string_literal(std::string_view text) {
  return Json(std::string(text)).dump(-1, ' ', true, Json::error_handler_t::replace);
}

}  // namespace ardesia::notifiche
