#include "barra/badge_image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace ardesia::barra {
namespace {

struct Glyph {
  char character;
  // One value per row, top to bottom: 4 lights the left cell, 2 the middle, 1 the right.
  std::array<std::uint8_t, 5> rows;
};

constexpr std::array<Glyph, 11> kFont{{
    {'0', {7, 5, 5, 5, 7}},
    {'1', {2, 6, 2, 2, 7}},
    {'2', {7, 1, 7, 4, 7}},
    {'3', {7, 1, 7, 1, 7}},
    {'4', {5, 5, 7, 1, 1}},
    {'5', {7, 4, 7, 1, 7}},
    {'6', {7, 4, 7, 5, 7}},
    {'7', {7, 1, 2, 2, 2}},
    {'8', {7, 5, 7, 5, 7}},
    {'9', {7, 5, 7, 1, 7}},
    {'+', {0, 2, 7, 2, 0}},
}};

constexpr int kGlyphWidth = 3;
constexpr int kGlyphHeight = 5;
constexpr int kGlyphAdvance = 4;

const Glyph& glyph_for(char character) {
  const auto it = std::find_if(kFont.begin(), kFont.end(),
                               [character](const Glyph& g) { return g.character == character; });
  return it == kFont.end() ? kFont.back() : *it;
}

void set_pixel(ports::Image& image, int column, int row, std::array<std::uint8_t, 4> rgba) {
  const auto offset = static_cast<std::size_t>((row * image.width + column) * 4);
  std::copy(rgba.begin(), rgba.end(), image.rgba.begin() + static_cast<std::ptrdiff_t>(offset));
}

void draw_disc(ports::Image& image) {
  constexpr double kCentre = 15.5;
  for (int row = 0; row < kBadgeSize; ++row) {
    for (int column = 0; column < kBadgeSize; ++column) {
      const double dx = column - kCentre;
      const double dy = row - kCentre;
      const double d = std::sqrt(dx * dx + dy * dy);
      if (d > 15.5) continue;
      const double edge = std::clamp((15.5 - d) * 255.0, 0.0, 255.0);
      const auto alpha = d <= 14.5 ? std::uint8_t{255} : static_cast<std::uint8_t>(edge);
      set_pixel(image, column, row, {224, 72, 58, alpha});
    }
  }
}

void draw_text(ports::Image& image, std::string_view text, int scale) {
  const int glyphs = static_cast<int>(text.size());
  const int width = (kGlyphAdvance * glyphs - 1) * scale;
  const int left = ((kBadgeSize - width) & ~1) / 2;
  const int top = (kBadgeSize - kGlyphHeight * scale) / 2;
  for (int index = 0; index < glyphs; ++index) {
    const Glyph& glyph = glyph_for(text[static_cast<std::size_t>(index)]);
    for (int row = 0; row < kGlyphHeight; ++row) {
      for (int cell = 0; cell < kGlyphWidth; ++cell) {
        if ((glyph.rows[static_cast<std::size_t>(row)] & (4 >> cell)) == 0) continue;
        const int x0 = left + (index * kGlyphAdvance + cell) * scale;
        const int y0 = top + row * scale;
        for (int y = y0; y < y0 + scale; ++y) {
          for (int x = x0; x < x0 + scale; ++x) set_pixel(image, x, y, {255, 255, 255, 255});
        }
      }
    }
  }
}

}  // namespace

ports::Image badge_image(std::uint32_t count) {
  ports::Image image{kBadgeSize, kBadgeSize,
                     std::vector<std::uint8_t>(kBadgeSize * kBadgeSize * 4, 0)};
  draw_disc(image);
  if (count <= 9) {
    const char digit[] = {static_cast<char>('0' + count), '\0'};
    draw_text(image, digit, 4);
  } else {
    draw_text(image, "9+", 3);
  }
  return image;
}

}  // namespace ardesia::barra
