#pragma once

#include "ports/image.h"

namespace ardesia::barra {

// Whether the point (x, y), in pixels from the picture's top left corner,
// lies in a shape.
using Shape = bool (*)(double x, double y);

// The shapes the taskbar pictures are made of (a point is in the bell when any
// of its parts holds it, and so on).
bool bell(double x, double y);

struct Rgb {
  int red, green, blue;
};
// The colour of a covered sample point.
using Paint = Rgb (*)(double x, double y);

// A 32 x 32 picture: each pixel takes the mean colour of the 4 x 4 sample
// points that `inside` covers, and that coverage as alpha (covered x 255 >> 4);
// a pixel with no covered point is `clear` and fully transparent.
ports::Image draw_picture(Shape inside, Paint paint, Rgb clear);

}  // namespace ardesia::barra
