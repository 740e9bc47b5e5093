#pragma once

#include <windows.h>

#include <utility>

#include "ports/image.h"

namespace ardesia::platform {

// Owns an icon the program made and destroys it.
class UniqueIcon {
 public:
  UniqueIcon() = default;
  explicit UniqueIcon(HICON icon) : icon_(icon) {}
  ~UniqueIcon() { reset(); }
  UniqueIcon(const UniqueIcon&) = delete;
  UniqueIcon& operator=(const UniqueIcon&) = delete;
  UniqueIcon(UniqueIcon&& other) noexcept : icon_(std::exchange(other.icon_, nullptr)) {}
  UniqueIcon& operator=(UniqueIcon&& other) noexcept {
    if (this != &other) {
      reset();
      icon_ = std::exchange(other.icon_, nullptr);
    }
    return *this;
  }

  HICON get() const { return icon_; }
  void reset() {
    if (icon_ != nullptr) DestroyIcon(icon_);
    icon_ = nullptr;
  }

 private:
  HICON icon_ = nullptr;
};

// An icon (not a cursor) showing `image` with its alpha; null when the image
// is malformed or the system refuses.
UniqueIcon icon_from_image(const ports::Image& image);

}  // namespace ardesia::platform
