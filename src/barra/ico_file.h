#pragma once

#include <cstdint>
#include <vector>

#include "ports/image.h"

namespace ardesia::barra {

// The bytes of a Windows icon file holding `image` alone: one 32-bit
// picture with its alpha (and the all-clear mask the format asks for).
// Empty for an empty image or one wider or taller than 256 pixels.
std::vector<std::uint8_t> ico_file(const ports::Image& image);

}  // namespace ardesia::barra
