#include "barra/jump_icons.h"

#include <cmath>

#include "barra/shapes.h"

namespace ardesia::barra {
namespace {

bool within(double dx, double dy, double radius) { return std::sqrt(dx * dx + dy * dy) <= radius; }

bool disc(double x, double y) { return within(x - 16, y - 16, 15.5); }

// A die showing three: a square with three holes on its diagonal.
bool die(double x, double y) {
  const bool square = 9 <= x && x < 23 && 9 <= y && y < 23;
  const bool hole = within(x - 12.5, y - 12.5, 1.8) || within(x - 16, y - 16, 1.8) ||
                    within(x - 19.5, y - 19.5, 1.8);
  return square && !hole;
}

// Three bars of a podium-like chart.
bool bars(double x, double y) {
  return (8 <= x && x < 12 && 17 <= y && y < 24) || (14 <= x && x < 18 && 9 <= y && y < 24) ||
         (20 <= x && x < 24 && 13 <= y && y < 24);
}

// A head over shoulders.
bool person(double x, double y) {
  return within(x - 16, y - 12, 4.5) || (y < 24 && within(x - 16, y - 26, 8));
}

template <Shape sign>
Rgb sign_on_disc(double x, double y) {
  return sign(x, y) ? Rgb{255, 255, 255} : Rgb{224, 72, 58};
}

template <Shape sign>
ports::Image picture() {
  return draw_picture(disc, sign_on_disc<sign>, {0, 0, 0});
}

}  // namespace

ports::Image jump_icon(std::string_view icon_file) {
  if (icon_file == "giochi.ico") return picture<die>();
  if (icon_file == "classifiche.ico") return picture<bars>();
  if (icon_file == "profilo.ico") return picture<person>();
  if (icon_file == "notifiche.ico") return picture<bell>();
  return {};
}

}  // namespace ardesia::barra
