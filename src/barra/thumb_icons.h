#pragma once

#include "shell/image.h"
#include "shell/taskbar.h"

namespace ardesia::barra {

// The thumbnail toolbar's pictures: white shapes on transparent 32 x 32
// pixels, edges smoothed by 4 x 4 samples per pixel.
shell::Image thumb_icon(shell::ThumbIcon icon);

// All four, in ThumbIcon order.
shell::ThumbIcons thumb_icons();

}  // namespace ardesia::barra
