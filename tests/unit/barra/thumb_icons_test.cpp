#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "barra/thumb_icons.h"

namespace ardesia::barra {
namespace {

int alpha(const shell::Image& image, int column, int row) {
  return image.rgba[static_cast<std::size_t>((row * image.width + column) * 4 + 3)];
}

const char* name_of(shell::ThumbIcon icon) {
  switch (icon) {
    case shell::ThumbIcon::Bell:
      return "bell";
    case shell::ThumbIcon::Play:
      return "play";
    case shell::ThumbIcon::Pause:
      return "pause";
    case shell::ThumbIcon::MiniPlayer:
      return "mini player";
  }
  return "?";
}

constexpr shell::ThumbIcon kAll[] = {shell::ThumbIcon::Bell, shell::ThumbIcon::Play,
                                     shell::ThumbIcon::Pause, shell::ThumbIcon::MiniPlayer};

// White everywhere: only the alpha channel carries the shape.
TEST(ThumbIcons, AreWhite32By32Pictures) {
  for (const shell::ThumbIcon icon : kAll) {
    SCOPED_TRACE(name_of(icon));
    const shell::Image image = thumb_icon(icon);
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
    shell::ThumbIcon icon;
    int column, row;
    int alpha;
  };
  const std::vector<Case> cases = {
      {shell::ThumbIcon::Bell, 0, 0, 0},
      {shell::ThumbIcon::Bell, 16, 5, 255},    // the knob on top
      {shell::ThumbIcon::Bell, 16, 10, 255},   // the dome
      {shell::ThumbIcon::Bell, 5, 21, 255},    // the rim, 11 wide each side
      {shell::ThumbIcon::Bell, 4, 21, 0},      // just beyond the rim
      {shell::ThumbIcon::Bell, 16, 25, 255},   // the clapper
      {shell::ThumbIcon::Bell, 16, 27, 127},   // its lower edge: 8 of 16
      {shell::ThumbIcon::Bell, 16, 28, 0},
      {shell::ThumbIcon::Play, 12, 16, 255},
      {shell::ThumbIcon::Play, 9, 16, 0},      // left of the triangle
      {shell::ThumbIcon::Play, 24, 16, 79},    // the tip: 5 of 16
      {shell::ThumbIcon::Play, 10, 7, 191},    // the upper slant: 12 of 16
      {shell::ThumbIcon::Play, 20, 3, 0},
      {shell::ThumbIcon::Pause, 9, 8, 255},
      {shell::ThumbIcon::Pause, 8, 8, 0},
      {shell::ThumbIcon::Pause, 13, 24, 255},
      {shell::ThumbIcon::Pause, 13, 25, 0},
      {shell::ThumbIcon::Pause, 14, 10, 0},    // the gap between the bars
      {shell::ThumbIcon::Pause, 16, 16, 0},
      {shell::ThumbIcon::Pause, 18, 8, 255},
      {shell::ThumbIcon::Pause, 22, 24, 255},
      {shell::ThumbIcon::Pause, 23, 12, 0},
      {shell::ThumbIcon::MiniPlayer, 4, 6, 255},   // the frame's corner
      {shell::ThumbIcon::MiniPlayer, 5, 7, 255},
      {shell::ThumbIcon::MiniPlayer, 6, 8, 0},     // inside the frame
      {shell::ThumbIcon::MiniPlayer, 26, 8, 255},
      {shell::ThumbIcon::MiniPlayer, 27, 25, 255},
      {shell::ThumbIcon::MiniPlayer, 28, 25, 0},
      {shell::ThumbIcon::MiniPlayer, 10, 24, 255},  // the bottom bar
      {shell::ThumbIcon::MiniPlayer, 15, 15, 255},  // the small window
      {shell::ThumbIcon::MiniPlayer, 14, 15, 0},
      {shell::ThumbIcon::MiniPlayer, 24, 20, 127},  // its right edge: 8 of 16
      {shell::ThumbIcon::MiniPlayer, 24, 21, 63},   // its corner: 4 of 16
  };
  for (const Case& c : cases) {
    EXPECT_EQ(alpha(thumb_icon(c.icon), c.column, c.row), c.alpha)
        << name_of(c.icon) << " at " << c.column << "," << c.row;
  }
}

TEST(ThumbIcons, AllFourInToolbarOrder) {
  const shell::ThumbIcons icons = thumb_icons();
  for (std::size_t at = 0; at < std::size(kAll); ++at) {
    EXPECT_EQ(icons[at], thumb_icon(kAll[at])) << name_of(kAll[at]);
  }
  EXPECT_NE(icons[1], icons[2]);
}

}  // namespace
}  // namespace ardesia::barra
