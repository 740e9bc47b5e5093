// The app's folders on a real profile: the roaming folder redirected the way
// Windows keeps it (User Shell Folders), the temporary folder through TMP.
#include "platform/windows/paths_win.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "base/path_text.h"
#include "windows/user_registry.h"
#include "windows/win_test_support.h"

namespace ardesia::platform {
namespace {

namespace fs = std::filesystem;

const std::wstring kUserShellFolders =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

// A user name, in UTF-16 for Windows and in UTF-8 as the app's text.
struct UserName {
  std::wstring wide;
  std::string utf8;
};

const std::vector<UserName> kUserNames = {
    {L"Niccol\u00F2", "Niccol\xC3\xB2"},
    {L"Zo\u00EB \u00C5ngstr\u00F6m", "Zo\xC3\xAB \xC3\x85ngstr\xC3\xB6m"},
    {L"\u7528\u6237", "\xE7\x94\xA8\xE6\x88\xB7"},
    {L"Ardesia \U0001F3B5", "Ardesia \xF0\x9F\x8E\xB5"},
};

bool file_exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The names in a folder, as Windows lists them.
std::vector<std::wstring> entries_of(const fs::path& folder) {
  std::vector<std::wstring> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().wstring());
  }
  return names;
}

void write_file(const fs::path& file) { std::ofstream(file, std::ios::binary) << "{}"; }

class WindowsPathsTest : public ::testing::Test {
 protected:
  const testing::TempFolder profiles;
  const WindowsPaths paths{"it.ardesia.desktop"};
};

// The setting is one for the whole user, and any test may read it: this test
// runs alone (tests/CMakeLists.txt).
TEST_F(WindowsPathsTest, AppDataIsTheRoamingFolderOfAProfileWithANonAsciiNameOrNothing) {
  const testing::RestoredUserValue app_data_setting{kUserShellFolders, L"AppData"};
  for (const auto& user : kUserNames) {
    const fs::path roaming = profiles.path() / user.wide / L"AppData" / L"Roaming";
    fs::create_directories(roaming);
    testing::write_text_value(kUserShellFolders, L"AppData", REG_EXPAND_SZ, roaming.wstring());

    const auto folder = paths.app_data_dir();
    ASSERT_TRUE(folder) << user.utf8;
    EXPECT_EQ(utf8_from_path(*folder), utf8_from_path(profiles.path()) + "\\" + user.utf8 +
                                           "\\AppData\\Roaming\\it.ardesia.desktop");

    fs::create_directories(*folder);
    write_file(*folder / "preferenze.json");
    EXPECT_TRUE(file_exists(roaming.wstring() + L"\\it.ardesia.desktop\\preferenze.json"))
        << user.utf8;
    EXPECT_EQ(entries_of(profiles.path()), std::vector<std::wstring>{user.wide});
    fs::remove_all(profiles.path() / user.wide);
  }
  testing::write_text_value(kUserShellFolders, L"AppData", REG_EXPAND_SZ,
                            (profiles.path() / L"assente" / L"Roaming").wstring());
  EXPECT_EQ(paths.app_data_dir(), std::nullopt) << "a roaming folder that is not there";
}

// Puts TMP back as it was.
class RestoredTmp {
 public:
  RestoredTmp() {
    std::wstring value(32767, L'\0');
    const DWORD length = GetEnvironmentVariableW(L"TMP", value.data(), 32767);
    if (length > 0) saved_ = value.substr(0, length);
  }
  ~RestoredTmp() { SetEnvironmentVariableW(L"TMP", saved_ ? saved_->c_str() : nullptr); }
  RestoredTmp(const RestoredTmp&) = delete;
  RestoredTmp& operator=(const RestoredTmp&) = delete;

 private:
  std::optional<std::wstring> saved_;
};

TEST_F(WindowsPathsTest, TempIsTheUsersTemporaryFolderWithANonAsciiName) {
  const RestoredTmp restored_tmp;
  for (const auto& user : kUserNames) {
    const fs::path temp = profiles.path() / user.wide / L"Temp";
    fs::create_directories(temp);
    ASSERT_TRUE(SetEnvironmentVariableW(L"TMP", temp.c_str()));

    const fs::path folder = paths.temp_dir();
    EXPECT_EQ(utf8_from_path(folder),
              utf8_from_path(profiles.path()) + "\\" + user.utf8 + "\\Temp\\");
    write_file(folder / "ardesia-menu.log");
    EXPECT_TRUE(file_exists(temp.wstring() + L"\\ardesia-menu.log")) << user.utf8;
    EXPECT_EQ(entries_of(profiles.path()), std::vector<std::wstring>{user.wide});
    fs::remove_all(profiles.path() / user.wide);
  }
}

TEST_F(WindowsPathsTest, TempAnswersTheSameWhateverTheFirstBuffer) {
  const auto whole = temp_folder_path();
  ASSERT_TRUE(whole);
  for (const unsigned first_length : {0u, 1u, 2u, 5u}) {
    EXPECT_EQ(temp_folder_path(first_length), whole) << first_length;
  }
}

// The program's file as Windows names the process's image, asked another way.
fs::path image_of_this_process() {
  std::wstring image(32768, L'\0');
  DWORD length = static_cast<DWORD>(image.size());
  EXPECT_TRUE(QueryFullProcessImageNameW(GetCurrentProcess(), 0, image.data(), &length));
  image.resize(length);
  return fs::path(image);
}

TEST_F(WindowsPathsTest, ExecutableIsThisProgramWhateverTheFirstBuffer) {
  const fs::path image = image_of_this_process();
  const auto executable = paths.executable();
  ASSERT_TRUE(executable);
  EXPECT_TRUE(fs::equivalent(*executable, image));
  // A buffer shorter than the path grows until the whole path fits.
  for (const unsigned first_length : {0u, 1u, 2u, 7u}) {
    EXPECT_EQ(module_file_path(first_length), executable) << first_length;
  }
}

}  // namespace
}  // namespace ardesia::platform
