#pragma once

#include <cstdint>
#include <vector>

namespace ardesia::ports {

// A picture the application draws itself: rows top to bottom, four bytes per
// pixel in the order red, green, blue, alpha (not premultiplied).
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  bool operator==(const Image&) const = default;
};

}  // namespace ardesia::ports
