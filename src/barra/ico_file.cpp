#include "barra/ico_file.h"

namespace ardesia::barra {
namespace {

constexpr std::size_t kDirectorySize = 6 + 16;
constexpr std::size_t kBitmapHeaderSize = 40;

void put16(std::vector<std::uint8_t>& out, unsigned value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

}  // namespace

std::vector<std::uint8_t> ico_file(const ports::Image& image) {
  const auto width = static_cast<std::uint32_t>(image.width);
  const auto height = static_cast<std::uint32_t>(image.height);
  if (image.width <= 0 || image.height <= 0 || width > 256 || height > 256 ||
      image.rgba.size() != std::size_t{width} * height * 4) {
    return {};
  }
  const std::uint32_t mask_row = (width + 31) / 32 * 4;
  const std::uint32_t pixels_size = width * height * 4 + mask_row * height;
  const auto picture_size = static_cast<std::uint32_t>(kBitmapHeaderSize) + pixels_size;

  std::vector<std::uint8_t> out;
  out.reserve(kDirectorySize + picture_size);
  // Directory: reserved, type 1 (icon), one entry.
  put16(out, 0);
  put16(out, 1);
  put16(out, 1);
  // The entry: 256 is written as 0.
  out.push_back(static_cast<std::uint8_t>(width & 0xFF));
  out.push_back(static_cast<std::uint8_t>(height & 0xFF));
  out.push_back(0);  // no palette
  out.push_back(0);
  put16(out, 1);   // planes
  put16(out, 32);  // bits per pixel
  put32(out, picture_size);
  put32(out, static_cast<std::uint32_t>(kDirectorySize));
  // The picture: a bitmap header whose height counts the colours and the mask.
  put32(out, static_cast<std::uint32_t>(kBitmapHeaderSize));
  put32(out, width);
  put32(out, height * 2);
  put16(out, 1);
  put16(out, 32);
  put32(out, 0);  // uncompressed
  put32(out, pixels_size);
  for (int unused = 0; unused < 4; ++unused) put32(out, 0);
  // Rows from the bottom up, pixels blue, green, red, alpha.
  for (std::uint32_t row = height; row-- > 0;) {
    for (std::uint32_t column = 0; column < width; ++column) {
      const std::size_t at = (std::size_t{row} * width + column) * 4;
      out.push_back(image.rgba[at + 2]);
      out.push_back(image.rgba[at + 1]);
      out.push_back(image.rgba[at]);
      out.push_back(image.rgba[at + 3]);
    }
  }
  out.insert(out.end(), std::size_t{mask_row} * height, 0);
  return out;
}

}  // namespace ardesia::barra
