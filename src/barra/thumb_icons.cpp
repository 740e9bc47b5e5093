#include "barra/thumb_icons.h"

#include <cmath>

#include "barra/shapes.h"

namespace ardesia::barra {
namespace {

bool play(double x, double y) { return 10 <= x && x < 25 && std::abs(y - 16) <= 9 - 0.6 * (x - 10); }

bool pause(double x, double y) {
  return 8 <= y && y < 25 && ((9 <= x && x < 14) || (18 <= x && x < 23));
}

// A window frame two pixels wide with a small filled window in its lower right part.
bool mini_player(double x, double y) {
  const bool frame = 6 <= y && y < 26 && 4 <= x && x < 28 && !(6 <= x && x < 26 && 8 <= y && y < 24);
  const bool small_window = 15 <= y && y < 21.5 && 15 <= x && x < 24.5;
  return frame || small_window;
}

Shape shape_of(ports::ThumbIcon icon) {
  switch (icon) {
    case ports::ThumbIcon::Bell:
      return bell;
    case ports::ThumbIcon::Play:
      return play;
    case ports::ThumbIcon::Pause:
      return pause;
    case ports::ThumbIcon::MiniPlayer:
      return mini_player;
  }
  return bell;
}

Rgb white(double, double) { return {255, 255, 255}; }

}  // namespace

ports::Image thumb_icon(ports::ThumbIcon icon) {
  return draw_picture(shape_of(icon), white, {255, 255, 255});
}

ports::ThumbIcons thumb_icons() {
  return {thumb_icon(ports::ThumbIcon::Bell), thumb_icon(ports::ThumbIcon::Play),
          thumb_icon(ports::ThumbIcon::Pause), thumb_icon(ports::ThumbIcon::MiniPlayer)};
}

}  // namespace ardesia::barra
