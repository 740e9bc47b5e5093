// The preferences file across a crash at any moment: a child process saves
// in a loop and is killed with SIGKILL at random points; the file must hold
// one complete text every time, never an empty or partial one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "fakes/fake_shell.h"
#include "lib/app_files.h"
#include "preferenze/preferences_file.h"

namespace ardesia::preferenze {
namespace {

TEST(PreferencesFile, AKillAtAnyMomentLeavesTheOldOrTheNewText) {
  testing::FakeShell shell;
  const auto file = *shell.paths.app_data_dir() / kFileName;
  Preferenze first;
  Preferenze second;
  second.silenzio = 3;
  second.*kFlags[0].field = !(first.*kFlags[0].field);
  const std::string first_text = format_preferenze(first);
  const std::string second_text = format_preferenze(second);
  ASSERT_NE(first_text, second_text);
  save_preferenze(shell.paths, first);

  std::mt19937 random(20261214);
  std::uniform_int_distribution<int> delay_us(0, 3000);
  constexpr int kKills = 1000;
  int killed_running = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0;; ++i) save_preferenze(shell.paths, i % 2 == 0 ? second : first);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (WIFSIGNALED(status)) ++killed_running;
    const auto text = read_utf8_file(file);
    ASSERT_TRUE(text) << "after kill " << kill;
    ASSERT_TRUE(*text == first_text || *text == second_text)
        << "after kill " << kill << ": \"" << *text << "\"";
  }
  EXPECT_EQ(killed_running, kKills);
  // The temporaries of the interrupted writes go at the next start.
  prepare_app_data_folder(shell.paths);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()),
                          std::filesystem::directory_iterator()),
            1);
}

}  // namespace
}  // namespace ardesia::preferenze
