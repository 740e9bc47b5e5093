#pragma once

#include <array>
#include <cstddef>

#include "ports/image.h"

namespace ardesia::barra {

// One RGBA pixel of a drawn picture, as ints so that failures print numbers.
using Pixel = std::array<int, 4>;

inline Pixel pixel(const ports::Image& image, int column, int row) {
  const auto at = static_cast<std::size_t>((row * image.width + column) * 4);
  return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2], image.rgba[at + 3]};
}

inline constexpr Pixel kClear{0, 0, 0, 0};
inline constexpr Pixel kWhite{255, 255, 255, 255};

}  // namespace ardesia::barra
