#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "lib/window_placement.h"

namespace ardesia {
namespace {

using ports::Rect;
using ports::Size;

// The primary screen with a panel at the bottom, and a second one to its right.
const Rect kPrimary{0, 0, 1920, 1040};
const Rect kRight{1920, 0, 1280, 984};

struct PlacementCase {
  std::string name;
  Rect window;
  std::vector<Rect> work_areas;
  Size minimum;
  Rect expected;
};

TEST(KeepOnScreens, Table) {
  const std::vector<PlacementCase> cases = {
      {"on the primary screen: untouched",
       {100, 100, 1280, 820},
       {kPrimary, kRight},
       {},
       {100, 100, 1280, 820}},
      {"on the second screen: untouched",
       {2000, 50, 1000, 700},
       {kPrimary, kRight},
       {},
       {2000, 50, 1000, 700}},
      {"across both screens, mostly on the second: untouched",
       {1500, 100, 1280, 820},
       {kPrimary, kRight},
       {},
       {1500, 100, 1280, 820}},
      {"its screen unplugged: the nearest corner of the primary",
       {2000, 50, 1000, 700},
       {kPrimary},
       {},
       {920, 50, 1000, 700}},
      {"far above and left of every screen",
       {-5000, -3000, 800, 600},
       {kPrimary, kRight},
       {},
       {0, 0, 800, 600}},
      {"only a sliver showing at the right edge",
       {1880, 100, 800, 600},
       {kPrimary},
       {},
       {1120, 100, 800, 600}},
      {"64 pixels showing are enough to grab it",
       {1856, 100, 800, 600},
       {kPrimary},
       {},
       {1856, 100, 800, 600}},
      {"title bar above the top of the screen",
       {100, -30, 800, 600},
       {kPrimary},
       {},
       {100, 0, 800, 600}},
      {"below a panel at the top",
       {100, 10, 800, 600},
       {{0, 40, 1920, 1040}},
       {},
       {100, 40, 800, 600}},
      {"an absurd size is cut to the screen",
       {0, 0, 100000, 100000},
       {kPrimary},
       {},
       {0, 0, 1920, 1040}},
      {"cut to the screen it lands on",
       {1950, 10, 5000, 5000},
       {kPrimary, kRight},
       {},
       {1950, 10, 1280, 984}},
      {"never below the window's minimum",
       {10, 10, 5000, 5000},
       {{0, 0, 800, 500}},
       {900, 600},
       {10, 10, 900, 600}},
      {"larger than the screen and away: its top-left corner",
       {5000, 5000, 3000, 3000},
       {kPrimary},
       {2000, 1100},
       {0, 0, 2000, 1100}},
      {"coordinates at the limit of an int",
       {INT_MAX - 10, INT_MAX - 10, 800, 600},
       {kPrimary},
       {},
       {1120, 440, 800, 600}},
      {"no screen known: left as it is", {5000, 5000, 800, 600}, {}, {}, {5000, 5000, 800, 600}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(keep_on_screens(c.window, c.work_areas, c.minimum), c.expected);
  }
}

}  // namespace
}  // namespace ardesia
