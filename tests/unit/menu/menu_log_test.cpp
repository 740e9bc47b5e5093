#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "unit/menu/menu_fixture.h"

namespace ardesia {
namespace {

TEST(MenuLog, LinesAreTimeSpaceMessage) {
  testing::MenuFixture f;
  menu::write_menu_log(*f.app, "chiuso: clic fuori");
  f.shell.clock.advance(1234);
  menu::write_menu_log(*f.app, "chiuso: mouse lontano");
  const std::filesystem::path path = *f.shell.paths.app_data_dir() / "ardesia-menu.log";
  ASSERT_EQ(menu::menu_log_path(*f.app), path);
  std::ifstream file(path, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(file), {}};
  const std::int64_t now = f.shell.clock.wall_ms();
  EXPECT_EQ(text, std::to_string(now - 1234) + " chiuso: clic fuori\n" + std::to_string(now) +
                      " chiuso: mouse lontano\n");
}

// The file starts afresh once it has grown past 200000 bytes.
TEST(MenuLog, RestartsPastTheLimit) {
  struct Case {
    std::uintmax_t size_before;
    bool restarted;
  };
  for (const Case c :
       {Case{199'999, false}, Case{200'000, false}, Case{200'001, true}, Case{5'000'000, true}}) {
    testing::MenuFixture f;
    const auto path = *menu::menu_log_path(*f.app);
    std::filesystem::create_directories(path.parent_path());
    {
      std::ofstream file(path, std::ios::binary);
      file << std::string(c.size_before, 'x');
    }
    menu::write_menu_log(*f.app, "aperto in 1,2 barra=[]");
    const std::string line = std::to_string(f.shell.clock.wall_ms()) + " aperto in 1,2 barra=[]\n";
    EXPECT_EQ(std::filesystem::file_size(path), (c.restarted ? 0 : c.size_before) + line.size())
        << c.size_before;
  }
}

// Never in the shared temporary folder, where another user could plant the
// name: the member's runtime folder, else the app data folder.
TEST(MenuLog, LivesInAFolderOfTheMembersOwn) {
  testing::MenuFixture f;
  const auto app_data_log = *f.shell.paths.app_data_dir() / "ardesia-menu.log";
  EXPECT_EQ(menu::menu_log_path(*f.app), app_data_log);
  f.shell.paths.runtime = f.shell.paths.root() / "run";
  EXPECT_EQ(menu::menu_log_path(*f.app), f.shell.paths.root() / "run" / "ardesia-menu.log");
  menu::write_menu_log(*f.app, "chiuso: clic fuori");
  EXPECT_TRUE(std::filesystem::exists(f.shell.paths.root() / "run" / "ardesia-menu.log"));
  EXPECT_FALSE(std::filesystem::exists(app_data_log));
  EXPECT_FALSE(std::filesystem::exists(f.shell.paths.temp_dir() / "ardesia-menu.log"));

  f.shell.paths.runtime.reset();
  f.shell.paths.no_app_data = true;
  EXPECT_FALSE(menu::menu_log_path(*f.app));
  menu::write_menu_log(*f.app, "chiuso: clic fuori");  // nowhere to go: dropped, no crash
}

TEST(MenuLog, AFolderInTheFilesPlaceDropsTheLine) {
  testing::MenuFixture f;
  const auto path = *menu::menu_log_path(*f.app);
  std::filesystem::create_directories(path / "sub");
  menu::write_menu_log(*f.app, "chiuso: clic fuori");
  EXPECT_TRUE(std::filesystem::is_directory(path / "sub"));
}

TEST(MenuLog, ShortestDecimal) {
  const std::vector<std::pair<double, std::string>> cases = {
      {1843, "1843"},   {1843.5, "1843.5"},   {0, "0"},
      {-2.25, "-2.25"}, {0.1, "0.1"},         {1e21, "1000000000000000000000"},
      {-1920, "-1920"}, {1060.75, "1060.75"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(menu::shortest_decimal(value), text);
}

}  // namespace
}  // namespace ardesia
