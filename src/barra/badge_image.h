#pragma once

#include <cstdint>

#include "ports/image.h"

namespace ardesia::barra {

inline constexpr int kBadgeSize = 32;

// The unread badge: a red disc with the count in a 3x5 pixel font, "9+" above 9.
// Used for the taskbar overlay and the tray blink.
ports::Image badge_image(std::uint32_t count);

}  // namespace ardesia::barra
