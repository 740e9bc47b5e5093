#pragma once

#include <string>
#include <string_view>

namespace ardesia::platform {

// Windows speaks UTF-16; our text is UTF-8 everywhere else. Text that is not
// valid in its encoding comes out with U+FFFD in place of the bad units.
std::wstring wide_from_utf8(std::string_view text);
std::string utf8_from_wide(std::wstring_view text);

}  // namespace ardesia::platform
