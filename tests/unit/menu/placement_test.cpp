#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "menu/placement.h"
#include "unit/menu/menu_fixture.h"

namespace ardesia {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

TEST(MenuPlacement, SaturatingConversion) {
  const std::vector<std::pair<double, std::int32_t>> cases = {
      {1843.0, 1843}, {1843.9, 1843}, {-1843.9, -1843}, {-0.5, 0},     {kNaN, 0},
      {1e10, kMax},   {-1e10, kMin},  {kInf, kMax},     {-kInf, kMin}, {2147483647.5, kMax},
  };
  for (const auto& [value, expected] : cases) {
    EXPECT_EQ(menu::saturating_i32(value), expected) << value;
  }
}

TEST(MenuPlacement, PositionTable) {
  struct Case {
    const char* name;
    double x, y;
    ports::Size outer;
    ports::Rect work_area;
    ports::Point expected;
  };
  const ports::Rect bottom_bar{0, 0, 1920, 1040};
  const std::vector<Case> cases = {
      {"far right of a bottom taskbar", 1900, 1060, {304, 420}, bottom_bar, {1606, 610}},
      {"fractional click", 1843.9, 1060.7, {304, 420}, bottom_bar, {1563, 610}},
      {"middle of the screen", 800, 700, {304, 420}, bottom_bar, {520, 270}},
      {"top-left corner, top taskbar", 5, 5, {304, 420}, {0, 40, 1920, 1040}, {10, 50}},
      {"exactly on the bounds", 290, 440, {304, 420}, bottom_bar, {10, 10}},
      {"left monitor at negative x", -100, 1060, {304, 420}, {-1920, 0, 1920, 1040}, {-380, 610}},
      {"monitor above at negative y", 1900, -20, {304, 420}, {0, -1080, 1920, 1040}, {1606, -470}},
      {"menu wider and taller than the work area", 1900, 1060, {2000, 1200}, bottom_bar, {10, 10}},
      {"same on a negative monitor",
       -10,
       -10,
       {2000, 1200},
       {-1920, -1080, 1920, 1040},
       {-1910, -1070}},
      {"click that is not a number", kNaN, kNaN, {304, 420}, bottom_bar, {10, 10}},
      {"click far outside", 1e12, -1e12, {304, 420}, bottom_bar, {1606, 10}},
      {"work area at the 32-bit edge",
       0,
       0,
       {304, 420},
       {kMax - 100, kMax - 100, 1000, 1000},
       {kMax - 90, kMax - 90}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(menu::menu_position(c.x, c.y, c.outer, c.work_area), c.expected) << c.name;
  }
}

ports::Monitor monitor(ports::Rect bounds, double scale = 1.0) {
  return {bounds, {bounds.x, bounds.y, bounds.width, bounds.height - 40}, scale};
}

TEST(MenuPlacement, MonitorChoice) {
  testing::FakeScreens screens;
  const ports::Monitor left = monitor({-2560, 0, 2560, 1440}, 1.5);
  const ports::Monitor main = monitor({0, 0, 1920, 1080});
  const ports::Monitor at_point = monitor({5000, 0, 800, 600});
  screens.monitors_list = {main, left};

  EXPECT_EQ(menu::monitor_for_click(screens, -1, 1400)->bounds, left.bounds);
  EXPECT_EQ(menu::monitor_for_click(screens, 0, 0)->bounds, main.bounds);
  EXPECT_EQ(menu::monitor_for_click(screens, 1919.9, 1079.9)->bounds, main.bounds);
  // Right and bottom edges belong to no monitor: the primary one answers.
  EXPECT_EQ(menu::monitor_for_click(screens, 1920, 500)->bounds, main.bounds);

  screens.at_point = at_point;
  EXPECT_EQ(menu::monitor_for_click(screens, 1920, 500)->bounds, at_point.bounds);
  EXPECT_EQ(menu::monitor_for_click(screens, kNaN, kNaN)->bounds, at_point.bounds);
  EXPECT_EQ(menu::monitor_for_click(screens, 10, 10)->bounds, main.bounds);

  screens.at_point.reset();
  screens.monitors_list.clear();
  EXPECT_FALSE(menu::monitor_for_click(screens, 10, 10).has_value());
}

TEST(MenuPlacement, PlacesOnTheClickedMonitorInPhysicalPixels) {
  testing::MenuFixture f;
  f.shell.screens.monitors_list = {monitor({0, 0, 1920, 1080}), monitor({-2560, 0, 2560, 1440}, 2)};
  f.create_menu();
  f.app->quick_menu.set_click({-30, 1430});
  menu::place_quick_menu(*f.app);
  // Right edge 24 px right of the click is past the work area: kept 10 px in.
  EXPECT_EQ(f.menu_window()->outer, (ports::Rect{-314, 970, 304, 420}));
}

TEST(MenuPlacement, StaysPutWithoutMonitorOrSize) {
  testing::MenuFixture f;
  f.create_menu();
  f.menu_window()->outer = {7, 8, 304, 420};
  f.shell.screens.monitors_list.clear();
  menu::place_quick_menu(*f.app);
  EXPECT_EQ(f.count_in_log("move:menu"), 0);

  f.shell.screens.monitors_list = {monitor({0, 0, 1920, 1080})};
  f.shell.windows.fail_queries = true;
  menu::place_quick_menu(*f.app);
  EXPECT_EQ(f.count_in_log("move:menu"), 0);
  EXPECT_EQ(f.menu_window()->outer, (ports::Rect{7, 8, 304, 420}));
}

}  // namespace
}  // namespace ardesia
