#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ardesia::barra {

// `text` (UTF-8; bad bytes become U+FFFD) in UTF-16, at most `max_units` code
// units long. A character whose surrogate pair would not fit whole is left out
// rather than cut in half.
std::u16string utf16_cut(std::string_view text, std::size_t max_units);

}  // namespace ardesia::barra
