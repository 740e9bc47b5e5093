#include "barra/thumb_icons.h"

#include <cmath>
#include <cstdint>

namespace ardesia::barra {
namespace {

constexpr int kSize = 32;
constexpr int kSamplesPerAxis = 4;

// Whether the point (x, y), in pixels from the top left corner, lies in the shape.
using Shape = bool (*)(double x, double y);

bool within(double dx, double dy, double radius) { return std::sqrt(dx * dx + dy * dy) <= radius; }

bool bell(double x, double y) {
  const double dx = x - 16;
  return (13 <= y && y < 21 && std::abs(dx) <= 7.5 + 0.375 * (y - 13)) ||
         (y <= 13 && within(dx, y - 13, 7.5)) || (21 <= y && y < 23 && std::abs(dx) <= 11) ||
         within(dx, y - 5, 1.6) || (y >= 23.5 && within(dx, y - 25, 2.6));
}

bool play(double x, double y) { return 10 <= x && x < 25 && std::abs(y - 16) <= 9 - 0.6 * (x - 10); }

bool pause(double x, double y) {
  return 8 <= y && y < 25 && ((9 <= x && x < 14) || (18 <= x && x < 23));
}

// A window frame two pixels wide with a small filled window in its lower right part.
bool mini_player(double x, double y) {
  const bool frame = 6 <= y && y < 26 && 4 <= x && x < 28 && !(6 <= x && x < 26 && 8 <= y && y < 24);
  const bool small_window = 15 <= y && y < 21.5 && 15 <= x && x < 24.5;
  return frame || small_window;
}

Shape shape_of(shell::ThumbIcon icon) {
  switch (icon) {
    case shell::ThumbIcon::Bell:
      return bell;
    case shell::ThumbIcon::Play:
      return play;
    case shell::ThumbIcon::Pause:
      return pause;
    case shell::ThumbIcon::MiniPlayer:
      return mini_player;
  }
  return bell;
}

// How many of the pixel's 16 sample points the shape covers.
int coverage(Shape inside, int column, int row) {
  int count = 0;
  for (int i = 0; i < kSamplesPerAxis; ++i) {
    for (int j = 0; j < kSamplesPerAxis; ++j) {
      const double x = column + (i + 0.5) / kSamplesPerAxis;
      const double y = row + (j + 0.5) / kSamplesPerAxis;
      if (inside(x, y)) ++count;
    }
  }
  return count;
}

}  // namespace

shell::Image thumb_icon(shell::ThumbIcon icon) {
  const Shape inside = shape_of(icon);
  shell::Image image{kSize, kSize, std::vector<std::uint8_t>(kSize * kSize * 4, 255)};
  for (int row = 0; row < kSize; ++row) {
    for (int column = 0; column < kSize; ++column) {
      const auto alpha = static_cast<std::size_t>((row * kSize + column) * 4 + 3);
      image.rgba[alpha] = static_cast<std::uint8_t>((coverage(inside, column, row) * 255) >> 4);
    }
  }
  return image;
}

shell::ThumbIcons thumb_icons() {
  return {thumb_icon(shell::ThumbIcon::Bell), thumb_icon(shell::ThumbIcon::Play),
          thumb_icon(shell::ThumbIcon::Pause), thumb_icon(shell::ThumbIcon::MiniPlayer)};
}

}  // namespace ardesia::barra
