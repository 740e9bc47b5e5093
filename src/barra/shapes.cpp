#include "barra/shapes.h"

#include <cmath>
#include <cstdint>

namespace ardesia::barra {
namespace {

constexpr int kSize = 32;
constexpr int kSamplesPerAxis = 4;

bool within(double dx, double dy, double radius) { return std::sqrt(dx * dx + dy * dy) <= radius; }

}  // namespace

bool bell(double x, double y) {
  const double dx = x - 16;
  return (13 <= y && y < 21 && std::abs(dx) <= 7.5 + 0.375 * (y - 13)) ||
         (y <= 13 && within(dx, y - 13, 7.5)) || (21 <= y && y < 23 && std::abs(dx) <= 11) ||
         within(dx, y - 5, 1.6) || (y >= 23.5 && within(dx, y - 25, 2.6));
}

ports::Image draw_picture(Shape inside, Paint paint, Rgb clear) {
  ports::Image image{kSize, kSize, std::vector<std::uint8_t>(kSize * kSize * 4, 0)};
  for (int row = 0; row < kSize; ++row) {
    for (int column = 0; column < kSize; ++column) {
      int covered = 0;
      Rgb sum{0, 0, 0};
      for (int i = 0; i < kSamplesPerAxis; ++i) {
        for (int j = 0; j < kSamplesPerAxis; ++j) {
          const double x = column + (i + 0.5) / kSamplesPerAxis;
          const double y = row + (j + 0.5) / kSamplesPerAxis;
          if (!inside(x, y)) continue;
          const Rgb colour = paint(x, y);
          ++covered;
          sum = {sum.red + colour.red, sum.green + colour.green, sum.blue + colour.blue};
        }
      }
      const Rgb pixel = covered == 0 ? clear
                                     : Rgb{sum.red / covered, sum.green / covered,
                                           sum.blue / covered};
      const auto at = static_cast<std::size_t>((row * kSize + column) * 4);
      image.rgba[at] = static_cast<std::uint8_t>(pixel.red);
      image.rgba[at + 1] = static_cast<std::uint8_t>(pixel.green);
      image.rgba[at + 2] = static_cast<std::uint8_t>(pixel.blue);
      image.rgba[at + 3] = static_cast<std::uint8_t>((covered * 255) >> 4);
    }
  }
  return image;
}

}  // namespace ardesia::barra
