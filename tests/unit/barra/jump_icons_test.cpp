#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "barra/ico_file.h"
#include "barra/jump_icons.h"
#include "barra/jump_list.h"
#include "unit/barra/pixels.h"

namespace ardesia::barra {
namespace {

constexpr Pixel kRed{224, 72, 58, 255};

// Every task has a picture: the red disc with its soft rim, the same for all.
TEST(JumpIcons, EveryTaskHasADiscPicture) {
  for (const JumpTaskEntry& task : jump_task_table()) {
    SCOPED_TRACE(std::string(task.icon_file));
    const ports::Image image = jump_icon(task.icon_file);
    ASSERT_EQ(image.width, 32);
    ASSERT_EQ(image.height, 32);
    EXPECT_EQ(pixel(image, 0, 0), kClear);
    EXPECT_EQ(pixel(image, 31, 31), kClear);
    EXPECT_EQ(pixel(image, 16, 2), kRed);
    EXPECT_EQ(pixel(image, 15, 0), (Pixel{224, 72, 58, 127}));  // the rim: 8 of 16
  }
  EXPECT_EQ(jump_icon("altro.ico"), ports::Image{});
}

TEST(JumpIcons, SignReferencePixels) {
  struct Case {
    const char* file;
    int column, row;
    Pixel expected;
  };
  const std::vector<Case> cases = {
      {"giochi.ico", 10, 10, kWhite},  {"giochi.ico", 22, 10, kWhite},
      {"giochi.ico", 23, 10, kRed},    {"giochi.ico", 12, 12, kRed},  // a hole
      {"giochi.ico", 16, 16, kRed},    {"giochi.ico", 13, 13, {225, 83, 70, 255}},  // 1 of 16 white
      {"classifiche.ico", 9, 20, kWhite}, {"classifiche.ico", 15, 10, kWhite},
      {"classifiche.ico", 21, 14, kWhite}, {"classifiche.ico", 13, 20, kRed},
      {"classifiche.ico", 9, 16, kRed},
      {"profilo.ico", 16, 12, kWhite}, {"profilo.ico", 16, 22, kWhite},
      {"profilo.ico", 16, 25, kRed},   {"profilo.ico", 5, 20, kRed},
      {"notifiche.ico", 16, 10, kWhite}, {"notifiche.ico", 16, 25, kWhite},
      {"notifiche.ico", 5, 21, kWhite}, {"notifiche.ico", 4, 21, kRed},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pixel(jump_icon(c.file), c.column, c.row), c.expected)
        << c.file << " at " << c.column << "," << c.row;
  }
}

std::uint32_t read32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
         (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

TEST(IcoFile, OneThirtyTwoBitPictureWithItsMask) {
  ports::Image image{32, 32, std::vector<std::uint8_t>(32 * 32 * 4, 0)};
  // Bottom-left pixel (stored first) and top-left pixel (stored last).
  const std::size_t bottom_left = 31 * 32 * 4;
  image.rgba[bottom_left] = 1;
  image.rgba[bottom_left + 1] = 2;
  image.rgba[bottom_left + 2] = 3;
  image.rgba[bottom_left + 3] = 4;
  image.rgba[0] = 5;
  image.rgba[3] = 6;
  const std::vector<std::uint8_t> file = ico_file(image);
  ASSERT_EQ(file.size(), 6u + 16u + 40u + 4096u + 128u);
  const std::vector<std::uint8_t> directory = {0, 0, 1, 0, 1, 0,  // icon file, one picture
                                               32, 32, 0, 0, 1, 0, 32, 0};
  EXPECT_EQ(std::vector<std::uint8_t>(file.begin(), file.begin() + 14), directory);
  EXPECT_EQ(read32(file, 14), 40u + 4096u + 128u);  // picture size
  EXPECT_EQ(read32(file, 18), 22u);                 // where it starts
  EXPECT_EQ(read32(file, 22), 40u);                 // bitmap header
  EXPECT_EQ(read32(file, 26), 32u);
  EXPECT_EQ(read32(file, 30), 64u);  // colours and mask
  EXPECT_EQ(file[36], 32);
  const std::size_t pixels = 22 + 40;
  EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + pixels, file.begin() + pixels + 4),
            (std::vector<std::uint8_t>{3, 2, 1, 4}));  // blue, green, red, alpha
  const std::size_t top_left = pixels + 31 * 32 * 4;
  EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + top_left, file.begin() + top_left + 4),
            (std::vector<std::uint8_t>{0, 0, 5, 6}));
  for (std::size_t at = pixels + 4096; at < file.size(); ++at) ASSERT_EQ(file[at], 0) << at;
}

TEST(IcoFile, RefusesPicturesItCannotHold) {
  ports::Image short_image{32, 32, std::vector<std::uint8_t>(32 * 32 * 4 - 1, 0)};
  EXPECT_TRUE(ico_file(short_image).empty());
  EXPECT_TRUE(ico_file(ports::Image{}).empty());
  EXPECT_TRUE(ico_file(ports::Image{257, 1, std::vector<std::uint8_t>(257 * 4, 0)}).empty());
}

}  // namespace
}  // namespace ardesia::barra
