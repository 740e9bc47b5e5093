#pragma once

#include <string>

namespace ardesia::media {

// Shortest text that reads back as the same finite double, in JSON number
// syntax, with ".0" on whole values written without exponent (1 → "1.0").
std::string json_number_text(double value);

// Shortest plain decimal text that reads back as the same finite double:
// never an exponent, no trailing ".0" (0.5 → "0.5", 1 → "1").
std::string plain_decimal_text(double value);

}  // namespace ardesia::media
