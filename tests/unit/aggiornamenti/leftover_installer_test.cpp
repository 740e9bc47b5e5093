#include "aggiornamenti/leftover_installer.h"

#include <gtest/gtest.h>

#include <fstream>

#include "aggiornamenti/install_record.h"
#include "fakes/fake_shell.h"
#include "lib/app_files.h"

namespace ardesia::aggiornamenti {
namespace {

using ardesia::testing::FakePaths;

InstallRecord record_of(std::optional<std::filesystem::path> installer) {
  return InstallRecord{*parse_semver("0.6.0"), "0.6.0", true, std::move(installer)};
}

std::filesystem::path make_file(const std::filesystem::path& file) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << "MZ";
  return file;
}

TEST(LeftoverInstaller, OnlyAFileAloneInAFolderRightUnderTheTemporaryFolderIsADownload) {
  const FakePaths paths;
  const auto temp = paths.temp_dir();
  struct Case {
    const char* name;
    std::filesystem::path file;
    bool download;
  };
  const Case cases[] = {
      {"a download", temp / "ardesia-update-AbC123" / "setup.exe", true},
      {"the temporary folder written with a separator", temp / "" / "d" / "setup.exe", true},
      {"a file right in the temporary folder", temp / "setup.exe", false},
      {"two folders down", temp / "a" / "b" / "setup.exe", false},
      {"climbing out", temp / ".." / "d" / "setup.exe", false},
      {"climbing out and back in", temp / "d" / ".." / ".." / "tmp" / "setup.exe", false},
      {"a folder, not a file", temp / "d" / "", false},
      {"relative", std::filesystem::path("tmp") / "d" / "setup.exe", false},
      {"elsewhere", paths.root() / "bin" / "d" / "ardesia", false},
  };
  for (const auto& [name, file, download] : cases) {
    EXPECT_EQ(is_download_path(file, temp), download) << name;
  }
  EXPECT_TRUE(is_download_path(temp / "d" / "setup.exe", temp / ""));
}

TEST(LeftoverInstaller, RecordKeepsTheInstallerAndReadsRecordsWithoutIt) {
  const FakePaths paths;
  const auto file = paths.temp_dir() / "d" / "Ardesia setup \u00E8.exe";
  save_install_record(paths, record_of(file));
  auto loaded = load_install_record(paths);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->installer, file);
  EXPECT_EQ(loaded->version_text, "0.6.0");
  EXPECT_TRUE(loaded->failure_told);

  // As earlier versions wrote it.
  write_file_atomically(*app_file(paths, kInstallRecordFile),
                        R"({"versione": "0.6.0", "avvisato": false})");
  loaded = load_install_record(paths);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->installer, std::nullopt);
}

TEST(LeftoverInstaller, RemovesTheFileWithItsFolderThenForgetsIt) {
  const FakePaths paths;
  const auto file = make_file(paths.temp_dir() / "ardesia-update-1" / "setup.exe");
  save_install_record(paths, record_of(file));

  remove_leftover_installer(paths);
  EXPECT_FALSE(std::filesystem::exists(file.parent_path()));
  const auto record = load_install_record(paths);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->installer, std::nullopt);
  EXPECT_EQ(record->version_text, "0.6.0");
  EXPECT_TRUE(record->failure_told);
}

// The record is a file in the member's folder: what it names outside the
// downloads is never removed, only forgotten; a folder that holds more than
// the installer stays.
TEST(LeftoverInstaller, TouchesNothingButTheDownload) {
  const FakePaths paths;
  const auto outside = make_file(paths.root() / "documenti" / "tesi.docx");
  save_install_record(paths, record_of(outside));
  remove_leftover_installer(paths);
  EXPECT_TRUE(std::filesystem::exists(outside));
  EXPECT_EQ(load_install_record(paths)->installer, std::nullopt);

  const auto installer = make_file(paths.temp_dir() / "d" / "setup.exe");
  const auto neighbour = make_file(paths.temp_dir() / "d" / "altro.txt");
  save_install_record(paths, record_of(installer));
  remove_leftover_installer(paths);
  EXPECT_FALSE(std::filesystem::exists(installer));
  EXPECT_TRUE(std::filesystem::exists(neighbour));
  EXPECT_EQ(load_install_record(paths)->installer, std::nullopt);
}

TEST(LeftoverInstaller, GoneAlreadyOrNoRecordIsNothingToDo) {
  const FakePaths paths;
  remove_leftover_installer(paths);
  EXPECT_FALSE(load_install_record(paths));

  save_install_record(paths, record_of(paths.temp_dir() / "d" / "setup.exe"));
  remove_leftover_installer(paths);
  EXPECT_EQ(load_install_record(paths)->installer, std::nullopt);
}

}  // namespace
}  // namespace ardesia::aggiornamenti
