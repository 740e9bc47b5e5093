#include "platform/windows/icon_win.h"

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace ardesia::platform {
namespace {

struct BitmapDeleter {
  void operator()(HBITMAP bitmap) const { DeleteObject(bitmap); }
};
using UniqueBitmap = std::unique_ptr<std::remove_pointer_t<HBITMAP>, BitmapDeleter>;

}  // namespace

UniqueIcon icon_from_image(const ports::Image& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
    return {};
  }
  // The system's pixels are blue, green, red, alpha.
  std::vector<std::uint8_t> bgra(image.rgba.size());
  for (std::size_t at = 0; at < bgra.size(); at += 4) {
    bgra[at] = image.rgba[at + 2];
    bgra[at + 1] = image.rgba[at + 1];
    bgra[at + 2] = image.rgba[at];
    bgra[at + 3] = image.rgba[at + 3];
  }
  // The colour's alpha decides what shows; the mask stays all zero.
  const std::vector<std::uint8_t> mask(
      static_cast<std::size_t>((image.width + 15) / 16 * 2) * image.height, 0);
  const UniqueBitmap colour(CreateBitmap(image.width, image.height, 1, 32, bgra.data()));
  const UniqueBitmap mask_bitmap(CreateBitmap(image.width, image.height, 1, 1, mask.data()));
  if (!colour || !mask_bitmap) return {};
  ICONINFO info{};
  info.fIcon = TRUE;
  info.hbmMask = mask_bitmap.get();
  info.hbmColor = colour.get();
  return UniqueIcon(CreateIconIndirect(&info));
}

}  // namespace ardesia::platform
