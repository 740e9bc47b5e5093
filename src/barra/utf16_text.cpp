#include "barra/utf16_text.h"

#include <utf8proc.h>

namespace ardesia::barra {

std::u16string utf16_cut(std::string_view text, std::size_t max_units) {
  std::u16string out;
  auto rest = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  auto left = static_cast<utf8proc_ssize_t>(text.size());
  while (left > 0) {
    utf8proc_int32_t scalar = 0;
    utf8proc_ssize_t used = utf8proc_iterate(rest, left, &scalar);
    if (used < 0) {
      scalar = 0xFFFD;
      used = 1;
    }
    rest += used;
    left -= used;
    if (scalar < 0x10000) {
      if (out.size() + 1 > max_units) break;
      out.push_back(static_cast<char16_t>(scalar));
    } else {
      if (out.size() + 2 > max_units) break;
      const auto above = static_cast<std::uint32_t>(scalar) - 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (above >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (above & 0x3FF)));
    }
  }
  return out;
}

}  // namespace ardesia::barra
