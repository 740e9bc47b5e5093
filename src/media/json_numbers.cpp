#include "media/json_numbers.h"

#include <array>
#include <charconv>

namespace ardesia::media {
namespace {

// The fixed form of the smallest subnormal needs a little over 330 characters.
constexpr std::size_t kBufferSize = 400;

}  // namespace

std::string json_number_text(double value) {
  std::array<char, kBufferSize> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  std::string text(buffer.data(), result.ptr);
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

std::string plain_decimal_text(double value) {
  std::array<char, kBufferSize> buffer{};
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
  return std::string(buffer.data(), result.ptr);
}

}  // namespace ardesia::media
