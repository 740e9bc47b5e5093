// The POSIX side of the app's private files: modes, links, FIFOs and owners.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <random>
#include <string>

#include "fakes/fake_shell.h"
#include "lib/app.h"
#include "lib/app_files.h"
#include "lib/last_page.h"
#include "base/private_files.h"
#include "menu/menu_log.h"
#include "platform/linux/runtime_dir_linux.h"
#include "preferenze/preferences_file.h"

namespace ardesia {
namespace {

namespace fs = std::filesystem;

mode_t mode_of(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

std::string content_of(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Every file the app writes in its data folder is the member's alone, and so
// is a folder it creates.
TEST(PrivateFiles, WrittenFilesAre0600InA0700Folder) {
  testing::FakeShell shell;
  const auto dir = *shell.paths.app_data_dir();
  App app(Config{}, shell.ports());
  app.last_page.record(shell.paths, "/forum/x");
  preferenze::save_preferenze(shell.paths, preferenze::Preferenze{});
  write_file_atomically(dir / "ultimo-errore.txt", "versione");
  EXPECT_EQ(mode_of(dir), 0700u);
  for (const char* name : {"ultima-pagina.txt", "preferenze.json", "ultimo-errore.txt"}) {
    EXPECT_EQ(mode_of(dir / name), 0600u) << name;
  }
  // No temporary file is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3);
}

TEST(PrivateFiles, AFolderLeftReadableByAnEarlierVersionIsClosedAtStart) {
  testing::FakeShell shell;
  const auto dir = *shell.paths.app_data_dir();
  fs::create_directories(dir);
  fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec);
  prepare_app_data_folder(shell.paths);
  EXPECT_EQ(mode_of(dir), 0700u);
}

// A FIFO or a device where a file is expected must not hold up the start.
TEST(PrivateFiles, ReadsTakeOnlyRegularFiles) {
  testing::FakeShell shell;
  const auto dir = *shell.paths.app_data_dir();
  fs::create_directories(dir);
  const auto fifo = dir / "ultima-pagina.txt";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  auto read = std::async(std::launch::async, [&] { return read_last_page(shell.paths); });
  if (read.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    ADD_FAILURE() << "the read waits on the FIFO";
    // Free the reader so the test can end.
    const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) ::close(writer);
  }
  EXPECT_EQ(read.get(), "/");
  EXPECT_FALSE(read_regular_file(dir, kMaxAppFileBytes)) << "a folder";
  EXPECT_FALSE(read_regular_file("/dev/zero", kMaxAppFileBytes)) << "a device";
}

TEST(PrivateFiles, ReadsStopAtTheirBound) {
  testing::FakeShell shell;
  const auto file = *shell.paths.app_data_dir() / "preferenze.json";
  for (const std::size_t size : {std::size_t{16}, kMaxAppFileBytes, kMaxAppFileBytes + 1}) {
    write_file_atomically(file, std::string(size, ' '));
    EXPECT_EQ(read_utf8_file(file).has_value(), size <= kMaxAppFileBytes) << size;
  }
}

class MenuLogFile : public ::testing::Test {
 protected:
  MenuLogFile() { shell.paths.runtime = shell.paths.root() / "run"; }
  fs::path log() const { return *shell.paths.runtime / "ardesia-menu.log"; }
  void write() { menu::write_menu_log(app, "aperto in 1,2"); }

  testing::FakeShell shell;
  App app{Config{}, shell.ports()};
};

TEST_F(MenuLogFile, IsCreated0600) {
  write();
  EXPECT_EQ(mode_of(log()), 0600u);
  EXPECT_NE(content_of(log()).find("aperto in 1,2"), std::string::npos);
}

TEST_F(MenuLogFile, ALinkPlantedInItsPlaceIsNeverFollowed) {
  const auto victim = shell.paths.root() / "file-del-socio.txt";
  std::ofstream(victim) << "mio";
  fs::create_directories(*shell.paths.runtime);
  fs::create_symlink(victim, log());
  write();
  EXPECT_EQ(content_of(victim), "mio");
  EXPECT_TRUE(fs::is_symlink(log()));
}

TEST_F(MenuLogFile, AFifoInItsPlaceIsNotWrittenAndDoesNotBlock) {
  fs::create_directories(*shell.paths.runtime);
  ASSERT_EQ(::mkfifo(log().c_str(), 0600), 0);
  write();  // no reader: a blocking open would never return
  EXPECT_TRUE(fs::is_fifo(log()));
}

TEST_F(MenuLogFile, AReadableLogOfTheMembersIsClosedToOthers) {
  fs::create_directories(*shell.paths.runtime);
  std::ofstream(log()) << "vecchio\n";
  fs::permissions(log(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  write();
  EXPECT_EQ(mode_of(log()), 0600u);
}

TEST_F(MenuLogFile, AFileOfAnotherUserIsLeftAlone) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file away needs root";
  fs::create_directories(*shell.paths.runtime);
  std::ofstream(log()) << "altrui\n";
  ASSERT_EQ(::chown(log().c_str(), 65534, 65534), 0);
  write();
  EXPECT_EQ(content_of(log()), "altrui\n");
}

TEST(RuntimeDir, OnlyAPrivateFolderOfTheMembersServes) {
  const fs::path root = fs::temp_directory_path() / ("ardesia-run-" + std::to_string(::getpid()));
  fs::create_directories(root / "open");
  fs::create_directories(root / "private");
  fs::permissions(root / "open", fs::perms::owner_all | fs::perms::others_read |
                                     fs::perms::others_exec);
  fs::permissions(root / "private", fs::perms::owner_all, fs::perm_options::replace);
  fs::create_directory_symlink(root / "private", root / "link");
  EXPECT_TRUE(platform::is_private_folder(root / "private"));
  EXPECT_FALSE(platform::is_private_folder(root / "open"));
  EXPECT_FALSE(platform::is_private_folder(root / "link"));
  EXPECT_FALSE(platform::is_private_folder(root / "missing"));
  EXPECT_FALSE(platform::is_private_folder("relative"));
  fs::remove_all(root);
}

}  // namespace
}  // namespace ardesia
