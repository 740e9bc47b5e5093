#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "barra/jump_list.h"
#include "unit/lib/app_fixture.h"

namespace ardesia::barra {
namespace {

namespace fs = std::filesystem;

struct Expected {
  const char* title;
  const char* link;
  const char* icon_file;
};
const std::vector<Expected> kTable = {
    {"Giochi del giorno", "ardesia://quiz/", "giochi.ico"},
    {"Classifiche", "ardesia://classifiche/", "classifiche.ico"},
    {"Il mio profilo", "ardesia://profilo/", "profilo.ico"},
    {"Notifiche", "ardesia://notifications/", "notifiche.ico"},
};

TEST(JumpList, TaskTable) {
  const auto& table = jump_task_table();
  ASSERT_EQ(table.size(), kTable.size());
  for (std::size_t at = 0; at < table.size(); ++at) {
    EXPECT_EQ(table[at].title, kTable[at].title);
    EXPECT_EQ(table[at].link, kTable[at].link);
    EXPECT_EQ(table[at].icon_file, kTable[at].icon_file);
  }
}

// Icons come from "icone-barra" beside the program where the file is there;
// a missing file, or a folder by that name, gives the program's own icon.
TEST(JumpList, SetupGivesEachTaskItsIconOrTheProgramsOwn) {
  testing::AppFixture f;
  const fs::path program = *f.shell.paths.executable();
  const fs::path icons = program.parent_path() / "icone-barra";
  fs::create_directories(icons / "profilo.ico");
  std::ofstream(icons / "giochi.ico") << "icon";
  std::ofstream(icons / "notifiche.ico") << "icon";

  setup_jump_list(*f.app);

  ASSERT_TRUE(f.shell.taskbar.jump_list);
  const std::vector<ports::JumpTask> expected = {
      {"Giochi del giorno", "ardesia://quiz/", program, icons / "giochi.ico"},
      {"Classifiche", "ardesia://classifiche/", program, program},
      {"Il mio profilo", "ardesia://profilo/", program, program},
      {"Notifiche", "ardesia://notifications/", program, icons / "notifiche.ico"},
  };
  EXPECT_EQ(*f.shell.taskbar.jump_list, expected);
}

TEST(JumpList, ProgramWithoutFolderUsesItsOwnIcon) {
  for (const ports::JumpTask& task : jump_tasks("ardesia.exe")) {
    EXPECT_EQ(task.icon, fs::path("ardesia.exe")) << task.title;
  }
}

}  // namespace
}  // namespace ardesia::barra
