#include "platform/linux/installer_linux.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QSysInfo>
#include <fstream>
#include <iterator>
#include <random>

#include "platform/qt/qt_small_ports.h"
#include "wait_for.h"

namespace ardesia::platform {
namespace {

using ardesia::testing::wait_for;

class LinuxInstallerTest : public ::testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path write(const std::string& name, const std::string& content,
                              std::filesystem::perms perms = std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::owner_write) {
    const auto path = folder_ / name;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
    std::filesystem::permissions(path, perms);
    return path;
  }
  static std::string read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::optional<bool> install(LinuxInstaller& installer, const std::filesystem::path& file) {
    std::optional<bool> result;
    installer.install(file, [&](bool ok) { result = ok; });
    EXPECT_FALSE(result) << "never answered inside the call";
    EXPECT_TRUE(wait_for([&] { return result.has_value(); }));
    return result;
  }

  std::filesystem::path folder_ = [] {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("ardesia-installer-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder);
    return folder;
  }();
};

TEST_F(LinuxInstallerTest, TargetNamesLinuxAndTheProcessor) {
  const LinuxInstaller installer(std::nullopt);
  const auto target = installer.update_target();
  EXPECT_TRUE(target.starts_with("linux-")) << target;
  if (QSysInfo::buildCpuArchitecture() == QLatin1String("x86_64")) {
    EXPECT_EQ(target, "linux-x86_64");
  }
}

TEST_F(LinuxInstallerTest, RunsTheInstallerPassivelyAndSucceedsOnStatusZero) {
  const auto marker = folder_ / "ran-with";
  const auto installer_file =
      write("setup", "#!/bin/sh\nprintf '%s' \"$*\" > '" + marker.string() + "'\nexit 0\n");
  LinuxInstaller installer(std::nullopt);
  EXPECT_EQ(install(installer, installer_file), true);
  EXPECT_EQ(read(marker), "--passive");
}

TEST_F(LinuxInstallerTest, FailingOrUnrunnableInstallerIsAFailure) {
  LinuxInstaller installer(std::nullopt);
  EXPECT_EQ(install(installer, write("exits-3", "#!/bin/sh\nexit 3\n")), false);
  EXPECT_EQ(install(installer, write("killed", "#!/bin/sh\nkill -9 $$\n")), false);
  EXPECT_EQ(install(installer, write("garbage", std::string("\x01\x02\x03 not a program", 18))),
            false);
  EXPECT_EQ(install(installer, folder_ / "missing"), false);
}

TEST_F(LinuxInstallerTest, RunningAppImageIsReplacedWhole) {
  using std::filesystem::perms;
  const auto appimage = write("Ardesia.AppImage", "old appimage",
                              perms::owner_all | perms::group_read | perms::group_exec);
  const auto update = write("update", "new appimage, verified");
  LinuxInstaller installer(appimage);
  EXPECT_EQ(install(installer, update), true);
  EXPECT_EQ(read(appimage), "new appimage, verified");
  const auto mode = std::filesystem::status(appimage).permissions();
  EXPECT_NE(mode & perms::owner_exec, perms::none);
  EXPECT_NE(mode & perms::others_exec, perms::none);
  // Only the two files: no temporary copy is left beside the AppImage.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_),
                          std::filesystem::directory_iterator()),
            2);
  EXPECT_EQ(read(update), "new appimage, verified") << "the update itself is left to its owner";
}

TEST_F(LinuxInstallerTest, AppImageThatCannotBeReplacedIsAFailure) {
  LinuxInstaller installer(folder_ / "no-such-folder" / "Ardesia.AppImage");
  EXPECT_EQ(install(installer, write("update", "new")), false);
  LinuxInstaller missing_update(write("Ardesia.AppImage", "old"));
  EXPECT_EQ(install(missing_update, folder_ / "missing"), false);
  EXPECT_EQ(read(folder_ / "Ardesia.AppImage"), "old");
}

// After an update the restart, the autostart entry and the link handler must
// start the AppImage file: the executable inside it lives in a mount that ends
// with the process.
TEST(RunningAppImage, IsWhatStartsTheProgramAgain) {
  ASSERT_EQ(setenv("APPIMAGE", "/home/socio/Applicazioni/Ardesia.AppImage", 1), 0);
  // Inherited from another AppImage: this executable is not in its mount.
  ASSERT_EQ(setenv("APPDIR", "/tmp/.mount_Terminale", 1), 0);
  EXPECT_FALSE(LinuxInstaller::running_appimage());
  // This executable's own mount.
  const auto mount = std::filesystem::canonical("/proc/self/exe").parent_path();
  ASSERT_EQ(setenv("APPDIR", mount.c_str(), 1), 0);
  const auto appimage = LinuxInstaller::running_appimage();
  ASSERT_TRUE(appimage);
  EXPECT_EQ(qt::QtPaths("it.ardesia.desktop", appimage).executable(),
            std::filesystem::path("/home/socio/Applicazioni/Ardesia.AppImage"));

  ASSERT_EQ(unsetenv("APPIMAGE"), 0);
  ASSERT_EQ(unsetenv("APPDIR"), 0);
  EXPECT_FALSE(LinuxInstaller::running_appimage());
  const auto own = qt::QtPaths("it.ardesia.desktop", std::nullopt).executable();
  ASSERT_TRUE(own);
  EXPECT_EQ(std::filesystem::canonical(*own), std::filesystem::canonical("/proc/self/exe"));
}

}  // namespace
}  // namespace ardesia::platform
