#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "barra/badge_image.h"
#include "unit/barra/pixels.h"

namespace ardesia::barra {
namespace {


TEST(BadgeImage, IsA32By32RgbaPicture) {
  const ports::Image image = badge_image(3);
  EXPECT_EQ(image.width, 32);
  EXPECT_EQ(image.height, 32);
  EXPECT_EQ(image.rgba.size(), 32u * 32u * 4u);
}

// Pixels of the disc away from the text: solid inside, a soft one-pixel rim,
// transparent outside.
TEST(BadgeImage, DiscReferencePixels) {
  struct Case {
    int column, row;
    Pixel expected;
  };
  const std::vector<Case> cases = {
      {0, 0, {0, 0, 0, 0}},                                       // corner, far outside
      {15, 0, {0, 0, 0, 0}},                                      // d = 15.508: just outside
      {0, 15, {0, 0, 0, 0}},                                      // the same on the left
      {15, 1, {224, 72, 58, 252}},                                // d = 14.509: rim
      {1, 16, {224, 72, 58, 252}},  {5, 5, {224, 72, 58, 165}},   // d = 14.849
      {26, 26, {224, 72, 58, 165}}, {15, 2, {224, 72, 58, 255}},  // d = 13.509: solid
      {4, 15, {224, 72, 58, 255}},  {31, 31, {0, 0, 0, 0}},      {3, 3, {0, 0, 0, 0}},  // d = 17.68
  };
  for (const std::uint32_t count : {1u, 8u, 42u}) {
    const ports::Image image = badge_image(count);
    for (const Case& c : cases) {
      EXPECT_EQ(pixel(image, c.column, c.row), c.expected)
          << "count " << count << " at " << c.column << "," << c.row;
    }
  }
}

struct TextCase {
  std::uint32_t count;
  std::vector<std::string> art;  // '#' = lit cell, one string per glyph row
  int scale;
  int left;
  int top;
};

bool lit(const TextCase& text, int column, int row) {
  const int cell_x = (column - text.left);
  const int cell_y = (row - text.top);
  if (cell_x < 0 || cell_y < 0) return false;
  const auto x = static_cast<std::size_t>(cell_x / text.scale);
  const auto y = static_cast<std::size_t>(cell_y / text.scale);
  return y < text.art.size() && x < text.art[y].size() && text.art[y][x] == '#';
}

// Every pixel of the picture is white exactly where the reference lights a cell.
void expect_text(const TextCase& text) {
  const ports::Image image = badge_image(text.count);
  for (int row = 0; row < 32; ++row) {
    for (int column = 0; column < 32; ++column) {
      const bool white = pixel(image, column, row) == kWhite;
      ASSERT_EQ(white, lit(text, column, row))
          << "count " << text.count << " at " << column << "," << row;
    }
  }
}

TEST(BadgeImage, DigitsAtScaleFour) {
  const std::vector<TextCase> cases = {
      {0, {"###", "#.#", "#.#", "#.#", "###"}, 4, 10, 6},
      {1, {".#.", "##.", ".#.", ".#.", "###"}, 4, 10, 6},
      {2, {"###", "..#", "###", "#..", "###"}, 4, 10, 6},
      {3, {"###", "..#", "###", "..#", "###"}, 4, 10, 6},
      {4, {"#.#", "#.#", "###", "..#", "..#"}, 4, 10, 6},
      {5, {"###", "#..", "###", "..#", "###"}, 4, 10, 6},
      {6, {"###", "#..", "###", "#.#", "###"}, 4, 10, 6},
      {7, {"###", "..#", ".#.", ".#.", ".#."}, 4, 10, 6},
      {8, {"###", "#.#", "###", "#.#", "###"}, 4, 10, 6},
      {9, {"###", "#.#", "###", "..#", "###"}, 4, 10, 6},
  };
  for (const TextCase& text : cases) expect_text(text);
}

TEST(BadgeImage, NinePlusAboveNine) {
  const std::vector<std::string> nine_plus = {"###....", "#.#..#.", "###.###", "..#..#.",
                                              "###...."};
  for (const std::uint32_t count : {10u, 11u, 57u, 99u, 4294967295u}) {
    expect_text({count, nine_plus, 3, 5, 8});
  }
  EXPECT_EQ(badge_image(10), badge_image(99));
}

}  // namespace
}  // namespace ardesia::barra
