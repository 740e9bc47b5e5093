#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "barra/thumb_icons.h"

namespace ardesia::barra {
namespace {

int alpha(const ports::Image& image, int column, int row) {
  return image.rgba[static_cast<std::size_t>((row * image.width + column) * 4 + 3)];
}

const char* name_of(ports::ThumbIcon icon) {
  switch (icon) {
    case ports::ThumbIcon::Bell:
      return "bell";
    case ports::ThumbIcon::Play:
      return "play";
    case ports::ThumbIcon::Pause:
      return "pause";
    case ports::ThumbIcon::MiniPlayer:
      return "mini player";
  }
  return "?";
}

constexpr ports::ThumbIcon kAll[] = {ports::ThumbIcon::Bell, ports::ThumbIcon::Play,
                                     ports::ThumbIcon::Pause, ports::ThumbIcon::MiniPlayer};

// White everywhere: only the alpha channel carries the shape.
TEST(ThumbIcons, AreWhite32By32Pictures) {
  for (const ports::ThumbIcon icon : kAll) {
    SCOPED_TRACE(name_of(icon));
    const ports::Image image = thumb_icon(icon);
    ASSERT_EQ(image.width, 32);
    ASSERT_EQ(image.height, 32);
    ASSERT_EQ(image.rgba.size(), 32u * 32u * 4u);
    for (std::size_t at = 0; at < image.rgba.size(); at += 4) {
      ASSERT_EQ(image.rgba[at], 255);
      ASSERT_EQ(image.rgba[at + 1], 255);
      ASSERT_EQ(image.rgba[at + 2], 255);
    }
  }
}

// Reference pixels: fully covered, uncovered, and edges where a part of the
// 16 sample points falls inside (alpha = covered x 255 >> 4).
TEST(ThumbIcons, ReferencePixels) {
  struct Case {
    ports::ThumbIcon icon;
    int column, row;
    int alpha;
  };
  const std::vector<Case> cases = {
      {ports::ThumbIcon::Bell, 0, 0, 0},
      {ports::ThumbIcon::Bell, 16, 5, 255},    // the knob on top
      {ports::ThumbIcon::Bell, 16, 10, 255},   // the dome
      {ports::ThumbIcon::Bell, 5, 21, 255},    // the rim, 11 wide each side
      {ports::ThumbIcon::Bell, 4, 21, 0},      // just beyond the rim
      {ports::ThumbIcon::Bell, 16, 25, 255},   // the clapper
      {ports::ThumbIcon::Bell, 16, 27, 127},   // its lower edge: 8 of 16
      {ports::ThumbIcon::Bell, 16, 28, 0},
      {ports::ThumbIcon::Play, 12, 16, 255},
      {ports::ThumbIcon::Play, 9, 16, 0},      // left of the triangle
      {ports::ThumbIcon::Play, 24, 16, 79},    // the tip: 5 of 16
      {ports::ThumbIcon::Play, 10, 7, 191},    // the upper slant: 12 of 16
      {ports::ThumbIcon::Play, 20, 3, 0},
      {ports::ThumbIcon::Pause, 9, 8, 255},
      {ports::ThumbIcon::Pause, 8, 8, 0},
      {ports::ThumbIcon::Pause, 13, 24, 255},
      {ports::ThumbIcon::Pause, 13, 25, 0},
      {ports::ThumbIcon::Pause, 14, 10, 0},    // the gap between the bars
      {ports::ThumbIcon::Pause, 16, 16, 0},
      {ports::ThumbIcon::Pause, 18, 8, 255},
      {ports::ThumbIcon::Pause, 22, 24, 255},
      {ports::ThumbIcon::Pause, 23, 12, 0},
      {ports::ThumbIcon::MiniPlayer, 4, 6, 255},   // the frame's corner
      {ports::ThumbIcon::MiniPlayer, 5, 7, 255},
      {ports::ThumbIcon::MiniPlayer, 6, 8, 0},     // inside the frame
      {ports::ThumbIcon::MiniPlayer, 26, 8, 255},
      {ports::ThumbIcon::MiniPlayer, 27, 25, 255},
      {ports::ThumbIcon::MiniPlayer, 28, 25, 0},
      {ports::ThumbIcon::MiniPlayer, 10, 24, 255},  // the bottom bar
      {ports::ThumbIcon::MiniPlayer, 15, 15, 255},  // the small window
      {ports::ThumbIcon::MiniPlayer, 14, 15, 0},
      {ports::ThumbIcon::MiniPlayer, 24, 20, 127},  // its right edge: 8 of 16
      {ports::ThumbIcon::MiniPlayer, 24, 21, 63},   // its corner: 4 of 16
  };
  for (const Case& c : cases) {
    EXPECT_EQ(alpha(thumb_icon(c.icon), c.column, c.row), c.alpha)
        << name_of(c.icon) << " at " << c.column << "," << c.row;
  }
}

TEST(ThumbIcons, AllFourInToolbarOrder) {
  const ports::ThumbIcons icons = thumb_icons();
  for (std::size_t at = 0; at < std::size(kAll); ++at) {
    EXPECT_EQ(icons[at], thumb_icon(kAll[at])) << name_of(kAll[at]);
  }
  EXPECT_NE(icons[1], icons[2]);
}

}  // namespace
}  // namespace ardesia::barra
