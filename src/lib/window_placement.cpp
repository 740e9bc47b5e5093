#include "lib/window_placement.h"

#include <algorithm>

namespace ardesia {
namespace {

// Enough of a window to take hold of it and drag it back.
constexpr int kGrabbable = 64;

long long overlap_area(const ports::Rect& a, const ports::Rect& b) {
  const long long width = std::min(0LL + a.x + a.width, 0LL + b.x + b.width) - std::max(a.x, b.x);
  const long long height =
      std::min(0LL + a.y + a.height, 0LL + b.y + b.height) - std::max(a.y, b.y);
  return width > 0 && height > 0 ? width * height : 0;
}

const ports::Rect& landing_area(const ports::Rect& window, const std::vector<ports::Rect>& areas) {
  const ports::Rect* best = &areas.front();
  long long best_overlap = 0;
  for (const auto& area : areas) {
    const long long overlap = overlap_area(window, area);
    if (overlap > best_overlap) {
      best = &area;
      best_overlap = overlap;
    }
  }
  return *best;
}

// `start` moved the least that keeps [start, start + length) inside the area's
// span, or the span's start when it does not fit.
int clamp_into(int start, int length, int area_start, int area_length) {
  const int last = std::max(area_start, area_start + area_length - length);
  return std::clamp(start, area_start, last);
}

int fit_length(int length, int minimum, int available) {
  return std::max(minimum, std::min(length, available));
}

bool grabbable(const ports::Rect& window, const ports::Rect& area) {
  // In 64 bits: a damaged file may hold any int.
  const long long left = std::max<long long>(window.x, area.x);
  const long long right =
      std::min<long long>(0LL + window.x + window.width, 0LL + area.x + area.width);
  const long long bottom =
      std::min<long long>(0LL + window.y + window.height, 0LL + area.y + area.height);
  const long long needed_width = std::min(kGrabbable, window.width);
  const long long needed_height = std::min(kGrabbable, window.height);
  // The top edge, where the title bar is, must be on the screen.
  return window.y >= area.y && right - left >= needed_width && bottom - window.y >= needed_height;
}

}  // namespace

ports::Rect keep_on_screens(const ports::Rect& window, const std::vector<ports::Rect>& work_areas,
                            ports::Size minimum) {
  if (work_areas.empty()) return window;
  const ports::Rect& area = landing_area(window, work_areas);
  ports::Rect placed{window.x, window.y, fit_length(window.width, minimum.width, area.width),
                     fit_length(window.height, minimum.height, area.height)};
  if (grabbable(placed, area)) return placed;
  placed.x = clamp_into(placed.x, placed.width, area.x, area.width);
  placed.y = clamp_into(placed.y, placed.height, area.y, area.height);
  return placed;
}

}  // namespace ardesia
