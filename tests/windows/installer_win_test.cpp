#include "platform/windows/installer_win.h"

#include <gtest/gtest.h>

#include "aggiornamenti/install_record.h"
#include "aggiornamenti/leftover_installer.h"

#include <fstream>
#include <mutex>
#include <vector>

#include "platform/windows/win_handles.h"
#include "win_test_support.h"

namespace ardesia::platform {
namespace {

using ardesia::testing::beside_test_program;
using ardesia::testing::pump_messages_until;
using ardesia::testing::read_utf16_file;
using ardesia::testing::TempFolder;

// Posted tasks wait until the test runs them on its own thread.
class QueuedUiThread final : public ports::UiThread {
 public:
  void post(std::function<void()> task) override {
    const std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  void run_all() {
    std::vector<std::function<void()>> tasks;
    {
      const std::lock_guard lock(mutex_);
      tasks.swap(tasks_);
    }
    for (auto& task : tasks) task();
  }

 private:
  std::mutex mutex_;
  std::vector<std::function<void()>> tasks_;
};

// The stand-in installer holds on (as a real one waits for the app to exit)
// until this object goes.
class HeldInstallers {
 public:
  HeldInstallers()
      : name_(ardesia::testing::unique_name(L"standin")),
        event_(CreateEventW(nullptr, TRUE, FALSE, name_.c_str())) {
    SetEnvironmentVariableW(L"ARDESIA_STANDIN_HOLD", name_.c_str());
  }
  ~HeldInstallers() {
    SetEnvironmentVariableW(L"ARDESIA_STANDIN_HOLD", nullptr);
    SetEvent(event_.get());
  }
  HeldInstallers(const HeldInstallers&) = delete;
  HeldInstallers& operator=(const HeldInstallers&) = delete;

 private:
  std::wstring name_;
  UniqueHandle event_;
};

class WindowsInstallerTest : public ::testing::Test {
 protected:
  // The stand-in installer, copied into the test folder under `name`.
  std::filesystem::path standin(const std::wstring& name) {
    const auto file = folder_.path() / name;
    std::filesystem::copy_file(beside_test_program(L"standin_installer.exe"), file);
    return file;
  }

  // Installs and waits for the one answer, which must come later, on this thread.
  std::optional<bool> install(const std::filesystem::path& file) {
    std::vector<std::pair<bool, DWORD>> answers;
    installer_.install(file, [&](bool ok) { answers.emplace_back(ok, GetCurrentThreadId()); });
    EXPECT_TRUE(answers.empty()) << "answered inside the call";
    ui_.run_all();
    if (answers.empty()) return std::nullopt;
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers.front().second, GetCurrentThreadId());
    return answers.front().first;
  }

  static bool has_run(const std::filesystem::path& installer) {
    return pump_messages_until(
        [&] { return std::filesystem::exists(installer.native() + L".args"); },
        std::chrono::seconds(30));
  }

  // Deletes the installer once it has ended, so the test folder can go.
  static bool removed_after_exit(const std::filesystem::path& installer) {
    return pump_messages_until(
        [&] {
          std::error_code ignored;
          std::filesystem::remove(installer, ignored);
          return !std::filesystem::exists(installer);
        },
        std::chrono::seconds(30));
  }

  TempFolder folder_;
  QueuedUiThread ui_;
  WindowsInstaller installer_{ui_};
};

TEST_F(WindowsInstallerTest, TargetIsWindowsOnThisProcessor) {
  EXPECT_EQ(installer_.update_target(), "windows-x86_64");
}

TEST_F(WindowsInstallerTest, StartedInstallerIsHandedOverWithoutWaitingForIt) {
  const auto file = standin(L"setup.exe");
  {
    const HeldInstallers held;
    // The answer comes while the installer still runs: the app may now exit,
    // and the installer starts the new version.
    EXPECT_EQ(install(file), true);
    EXPECT_TRUE(installer_.installer_restarts_app());
    EXPECT_TRUE(has_run(file));
  }
  EXPECT_TRUE(removed_after_exit(file));
}

TEST_F(WindowsInstallerTest, RunsPassivelyInItsOwnFolderWithItsPathWhole) {
  // Spaces and non-ASCII letters in the folder (see TempFolder) and the name.
  const auto file = standin(L"Ardesia setup \u00E8 0.6.0.exe");

  EXPECT_EQ(install(file), true);
  ASSERT_TRUE(has_run(file));
  EXPECT_EQ(read_utf16_file(file.native() + L".args"),
            file.native() + L"\n/passive\n" + folder_.path().native());
  EXPECT_TRUE(removed_after_exit(file));
}

// The app's folders, inside the test's own.
class FolderPaths final : public ports::Paths {
 public:
  explicit FolderPaths(const std::filesystem::path& root) : root_(root) {}
  std::optional<std::filesystem::path> app_data_dir() const override { return root_ / L"dati"; }
  std::filesystem::path temp_dir() const override { return root_ / L"temp"; }
  std::optional<std::filesystem::path> executable() const override { return std::nullopt; }

 private:
  std::filesystem::path root_;
};

// The download of an installer cannot be removed while it runs, which it
// still does when the app exits: a later check removes it, once it has ended.
TEST_F(WindowsInstallerTest, DownloadOfARunningInstallerIsRemovedOnceItHasEnded) {
  const FolderPaths paths(folder_.path());
  const auto download = paths.temp_dir() / L"ardesia-update-1" / L"setup.exe";
  std::filesystem::create_directories(download.parent_path());
  std::filesystem::copy_file(beside_test_program(L"standin_installer.exe"), download);
  aggiornamenti::InstallRecord record{*aggiornamenti::parse_semver("0.6.0"), "0.6.0"};
  record.installer = download;
  aggiornamenti::save_install_record(paths, record);
  {
    const HeldInstallers held;
    ASSERT_EQ(install(download), true);
    ASSERT_TRUE(has_run(download));
    std::error_code error;
    EXPECT_FALSE(std::filesystem::remove(download, error)) << "a running program's file";
    aggiornamenti::remove_leftover_installer(paths);
    EXPECT_TRUE(std::filesystem::exists(download));
    EXPECT_EQ(aggiornamenti::load_install_record(paths)->installer, download);
  }
  ASSERT_TRUE(pump_messages_until(
      [&] {
        aggiornamenti::remove_leftover_installer(paths);
        return !std::filesystem::exists(download);
      },
      std::chrono::seconds(30)));
  EXPECT_EQ(aggiornamenti::load_install_record(paths)->installer, std::nullopt);
}

TEST_F(WindowsInstallerTest, MissingFileOrNoProgramIsAFailure) {
  const auto not_a_program = folder_.path() / L"setup.exe";
  std::ofstream(not_a_program, std::ios::binary) << "MZ and nothing more";

  EXPECT_EQ(install(folder_.path() / L"missing.exe"), false);
  EXPECT_EQ(install(not_a_program), false);
  EXPECT_EQ(install(folder_.path()), false);
}

}  // namespace
}  // namespace ardesia::platform
