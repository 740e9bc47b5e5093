#pragma once

#include "ports/image.h"
#include "ports/taskbar.h"

namespace ardesia::barra {

// The thumbnail toolbar's pictures: white shapes on transparent 32 x 32
// pixels, edges smoothed by 4 x 4 samples per pixel.
ports::Image thumb_icon(ports::ThumbIcon icon);

// All four, in ThumbIcon order.
ports::ThumbIcons thumb_icons();

}  // namespace ardesia::barra
