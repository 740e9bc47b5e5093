#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/window_states.h"

namespace ardesia {
namespace {

using ports::Rect;
using ports::Size;

struct ParseCase {
  std::string name;
  std::string file;
  std::string label;
  std::optional<WindowState> expected;
};

TEST(WindowStates, ReadsWhatItCanOfTheFile) {
  const std::vector<ParseCase> cases = {
      {"a whole entry",
       R"({"main": {"x": 10, "y": 20, "width": 1280, "height": 820, "maximized": true,
                    "fullscreen": false, "visible": false}})",
       "main",
       WindowState{{10, 20, 1280, 820}, true, false, false}},
      {"missing fields take their defaults (shown, not maximized)",
       R"({"lettore": {"x": 5}})", "lettore", WindowState{{5, 0, 0, 0}, false, false, true}},
      {"fields of the wrong type take their defaults",
       R"({"main": {"x": "10", "width": 2.5, "visible": "no", "maximized": 1}})", "main",
       WindowState{{0, 0, 0, 0}, false, false, true}},
      {"an entry that is not an object is skipped", R"({"main": [1, 2]})", "main",
       std::nullopt},
      {"another label is not this one", R"({"menu": {}})", "main", std::nullopt},
      {"not JSON", "{\"main\": ", "main", std::nullopt},
      {"not an object", R"([{"main": {}}])", "main", std::nullopt},
      {"empty file", "", "main", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WindowStates::parse(c.file).find(c.label), c.expected) << c.name;
  }
}

TEST(WindowStates, WritesWhatItReadsBackAndKeepsLabelsNotMadeThisRun) {
  WindowStates states = WindowStates::parse(
      R"({"menu": {"x": 1, "y": 2, "width": 300, "height": 400, "visible": false}})");
  const WindowState main{{-1900, 40, 1280, 820}, false, true, true};
  states.record("main", main);
  const WindowStates again = WindowStates::parse(states.to_json());
  EXPECT_EQ(again.find("main"), main);
  EXPECT_EQ(again.find("menu"), (WindowState{{1, 2, 300, 400}, false, false, false}));
}

TEST(RestoredGeometry, KeepsTheWindowOnTodaysScreens) {
  const std::vector<Rect> one_screen = {{0, 0, 1920, 1040}};
  // Saved on a screen to the left that is gone: back on the primary one.
  EXPECT_EQ(restored_geometry({-1500, 100, 1280, 820}, one_screen, {}, std::nullopt),
            (Rect{0, 100, 1280, 820}));
  // Larger than the screen: cut to it, never below the minimum.
  EXPECT_EQ(restored_geometry({0, 0, 2500, 1400}, one_screen, {2000, 500}, std::nullopt),
            (Rect{0, 0, 2000, 1040}));
  // A window of fixed size takes only the position.
  EXPECT_EQ(restored_geometry({1800, 990, 900, 900}, one_screen, {}, Size{300, 120}),
            (Rect{1620, 920, 300, 120}));
  // Nothing saved worth applying.
  EXPECT_EQ(restored_geometry({10, 10, 0, 600}, one_screen, {}, std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace ardesia
