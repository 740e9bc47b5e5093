#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "lib/app_files.h"
#include "lib/last_page.h"
#include "lib/main_window.h"
#include "unit/lib/app_fixture.h"

namespace ardesia {
namespace {

void write(const std::filesystem::path& file, const std::string& content) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << content;
}

struct StoredPage {
  std::string content;
  std::string reopened;
};

class LastPageCheck : public ::testing::TestWithParam<StoredPage> {};

TEST_P(LastPageCheck, OnlyPlainSitePathsAreReopened) {
  testing::FakeShell shell;
  write(*shell.paths.app_data_dir() / "ultima-pagina.txt", GetParam().content);
  EXPECT_EQ(read_last_page(shell.paths), GetParam().reopened) << GetParam().content;
}

INSTANTIATE_TEST_SUITE_P(
    Table, LastPageCheck,
    ::testing::Values(StoredPage{"/forum/x\n", "/forum/x"},
                      StoredPage{"  /a-b_c.d/9  ", "/a-b_c.d/9"}, StoredPage{"/logout", "/logout"},
                      StoredPage{"/login/ok", "/"}, StoredPage{"/auth", "/"},
                      StoredPage{"/social/callback/x", "/"}, StoredPage{"//host/x", "/"},
                      StoredPage{"/a b", "/"}, StoredPage{"/città", "/"}, StoredPage{"forum", "/"},
                      StoredPage{"", "/"},
                      StoredPage{"/" + std::string(198, 'a'), "/" + std::string(198, 'a')},
                      StoredPage{"/" + std::string(199, 'a'), "/"}, StoredPage{"/x?y=1", "/"},
                      StoredPage{std::string("/\xff\xfe"), "/"},
                      // Private pages, however written, are never reopened.
                      StoredPage{"/tickets/12", "/"}, StoredPage{"/Tickets/12", "/"},
                      StoredPage{"/vetrina/MOD", "/"}, StoredPage{"/forum/../staff", "/"},
                      StoredPage{"/forum/tickets", "/forum/tickets"}));

TEST(LastPage, MissingFileOrFolderGivesTheHome) {
  testing::FakeShell shell;
  EXPECT_EQ(read_last_page(shell.paths), "/");
  shell.paths.no_app_data = true;
  EXPECT_EQ(read_last_page(shell.paths), "/");
}

TEST(LastPage, RecordWritesOnlyChangesAndAsReceived) {
  testing::FakeShell shell;
  LastPage last_page;
  const auto file = *shell.paths.app_data_dir() / "ultima-pagina.txt";
  last_page.record(shell.paths, "/a b");  // no check on the way in
  EXPECT_EQ(read_utf8_file(file), "/a b");
  write(file, "changed behind our back");
  last_page.record(shell.paths, "/a b");  // same as the last one written: untouched
  EXPECT_EQ(read_utf8_file(file), "changed behind our back");
  last_page.record(shell.paths, "/classifiche/");
  EXPECT_EQ(read_utf8_file(file), "/classifiche/");
}

TEST(LastPage, APrivatePageIsRecordedAsTheHome) {
  testing::FakeShell shell;
  LastPage last_page;
  const auto file = *shell.paths.app_data_dir() / "ultima-pagina.txt";
  for (const std::string path : {"/tickets/12", "//tickets/12", "/Tickets/12", "/tickets;x/12",
                                 "/%74ickets/12", "/vetrina%2Fmod/3"}) {
    last_page.record(shell.paths, "/forum/x");
    last_page.record(shell.paths, path);
    EXPECT_EQ(read_utf8_file(file), "/") << path;
  }
}

TEST(LastPage, StartPageCarriesIt) {
  EXPECT_EQ(start_page_for("/"), "index.html");
  EXPECT_EQ(start_page_for("/forum/x"), "index.html?p=/forum/x");
}

// A write cut short by a crash leaves ".<name>.<random>.tmp"; the next start clears them.
TEST(AppDataFolder, TemporariesOfInterruptedWritesGoAtStart) {
  testing::FakeShell shell;
  const auto dir = *shell.paths.app_data_dir();
  std::filesystem::create_directories(dir);
  for (const char* name : {".preferenze.json.123.tmp", ".ultima-pagina.txt.a8Zk2q.tmp",
                           "preferenze.json", ".window-state.json", "nota.tmp"}) {
    std::ofstream(dir / name) << "x";
  }
  prepare_app_data_folder(shell.paths);
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    left.push_back(entry.path().filename().string());
  }
  std::ranges::sort(left);
  EXPECT_EQ(left, (std::vector<std::string>{".window-state.json", "nota.tmp", "preferenze.json"}));
}

}  // namespace
}  // namespace ardesia
