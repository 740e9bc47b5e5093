#include "base/timeline.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "fakes/fake_shell.h"

namespace ardesia {
namespace {

struct Line {
  long long micros;
  std::string step;
};

std::vector<Line> read_lines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<Line> lines;
  Line line;
  while (in >> line.micros && std::getline(in >> std::ws, line.step)) lines.push_back(line);
  return lines;
}

TEST(Timeline, WritesEachStepInOrderWithNonDecreasingTimes) {
  testing::FakePaths folder;
  const auto file = folder.temp_dir() / "timeline.txt";
  {
    Timeline timeline(file);
    timeline.mark("main");
    timeline.mark("profile made");
  }
  const auto lines = read_lines(file);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].step, "main");
  EXPECT_EQ(lines[1].step, "profile made");
  EXPECT_GT(lines[0].micros, 0);
  EXPECT_LE(lines[0].micros, lines[1].micros);
}

TEST(Timeline, AFileThatCannotBeOpenedIsIgnored) {
  testing::FakePaths folder;
  const auto file = folder.temp_dir() / "no-such-folder" / "timeline.txt";
  Timeline timeline(file);
  timeline.mark("main");
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace ardesia
