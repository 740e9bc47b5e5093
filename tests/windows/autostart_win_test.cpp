// Start at sign-in on the real registry of the current user (Wine's HKCU).
// Each test process has an entry name of its own: the tests run side by side.
#include "platform/windows/autostart_win.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <shellapi.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/windows/wide_text.h"
#include "platform/windows/win_handles.h"
#include "windows/user_registry.h"
#include "windows/win_test_support.h"

namespace ardesia::platform {
namespace {

const std::wstring kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const std::wstring kApprovedKey =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";
const std::filesystem::path kProgram =
    L"C:\\Users\\Niccol\u00F2\\AppData\\Local\\Programs\\Ardesia\\Ardesia.exe";

// The command as the shell will split it, in UTF-16.
std::vector<std::wstring> split(const std::wstring& command) {
  int count = 0;
  const LocalMemory<LPWSTR> list(CommandLineToArgvW(command.c_str(), &count));
  if (!list) return {};
  return {list.get(), list.get() + count};
}

class RunKeyAutostartTest : public ::testing::Test {
 protected:
  std::wstring value_name() const { return wide_from_utf8(product_name); }
  std::optional<testing::RawValue> run_value() const {
    return testing::raw_value(kRunKey, value_name());
  }
  std::optional<testing::RawValue> approval_value() const {
    return testing::raw_value(kApprovedKey, value_name());
  }
  void switch_off_in_task_manager() const {
    // Off, and when: a FILETIME after the flag, as Task Manager writes it.
    testing::write_raw_value(kApprovedKey, value_name(), REG_BINARY,
                             {0x03, 0, 0, 0, 0xd4, 0x0d, 0x43, 0x8d, 0xc8, 0x3b, 0xd9, 0x01});
  }

  // "Ardesia prova ò ardesia-test-<process>-<random>-<test name>": a non-ASCII
  // value name no other test process uses.
  const std::string product_name =
      "Ardesia prova \xC3\xB2 " + utf8_from_wide(testing::unique_name_of_this_test());
  const testing::UserRegistryCleanup cleanup{
      {{kRunKey, value_name()}, {kApprovedKey, value_name()}}};
  const std::unique_ptr<ports::Autostart> autostart =
      make_run_key_autostart(product_name, kProgram);
};

TEST_F(RunKeyAutostartTest, EnableWritesTheQuotedProgramWithTheHiddenStartAndDisableRemovesIt) {
  EXPECT_EQ(autostart->is_enabled(), false);

  ASSERT_TRUE(autostart->enable());
  const auto written = run_value();
  ASSERT_TRUE(written);
  EXPECT_EQ(written->type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(written->text(), L"\"" + kProgram.wstring() + L"\" --nascosta");
  EXPECT_EQ(autostart->is_enabled(), true);

  ASSERT_TRUE(autostart->disable());
  EXPECT_EQ(run_value(), std::nullopt);
  EXPECT_EQ(autostart->is_enabled(), false);
  EXPECT_TRUE(autostart->disable()) << "nothing left to remove is no failure";

  ASSERT_TRUE(autostart->enable()) << "on again";
  EXPECT_EQ(autostart->is_enabled(), true);
}

TEST_F(RunKeyAutostartTest, TheProgramPathStaysOneArgument) {
  const std::vector<std::filesystem::path> programs = {
      L"C:\\Program Files\\Ardesia\\Ardesia.exe",
      L"C:\\Users\\Zo\u00EB \u00C5ngstr\u00F6m\\AppData\\Local\\Ardesia\\Ardesia.exe",
      L"D:\\Giochi & musica; 100% \u7528\u6237\\Ardesia \U0001F3B5.exe",
      L"C:\\Ardesia\\Ardesia.exe",
  };
  for (const auto& program : programs) {
    ASSERT_TRUE(make_run_key_autostart(product_name, program)->enable());
    const auto written = run_value();
    ASSERT_TRUE(written);
    EXPECT_EQ(split(written->text()), (std::vector<std::wstring>{program.wstring(), L"--nascosta"}))
        << written->text().size();
    EXPECT_EQ(make_run_key_autostart(product_name, program)->is_enabled(), true);
  }
}

TEST_F(RunKeyAutostartTest, OnlyAnEntryThatStartsThisProgramIsOn) {
  struct Case {
    const char* what;
    DWORD type;
    std::wstring data;
    bool on;
  };
  const std::wstring program = kProgram.wstring();
  std::wstring shouted = program;
  CharUpperW(shouted.data());
  // Windows expands a REG_EXPAND_SZ entry before starting it.
  ASSERT_TRUE(
      SetEnvironmentVariableW(L"ARDESIA_PROVA_CARTELLA", kProgram.parent_path().wstring().c_str()));
  const std::vector<Case> cases = {
      {"as written by enable", REG_SZ, L"\"" + program + L"\" --nascosta", true},
      {"another case, as Windows compares names", REG_SZ, L"\"" + shouted + L"\" --nascosta", true},
      {"without the hidden start", REG_SZ, L"\"" + program + L"\"", true},
      {"unquoted (its folders have no spaces)", REG_SZ, program + L" --nascosta", true},
      {"through a variable", REG_EXPAND_SZ, L"\"%ARDESIA_PROVA_CARTELLA%\\Ardesia.exe\" --nascosta",
       true},
      {"a copy elsewhere", REG_SZ, L"\"C:\\Vecchia\\Ardesia.exe\" --nascosta", false},
      {"this program's folder only", REG_SZ, L"\"" + kProgram.parent_path().wstring() + L"\"",
       false},
      {"empty", REG_SZ, L"", false},
      {"not text", REG_BINARY, L"\"" + program + L"\"", false},
  };
  for (const auto& c : cases) {
    testing::write_text_value(kRunKey, value_name(), c.type, c.data);
    EXPECT_EQ(autostart->is_enabled(), c.on) << c.what;
  }
}

TEST_F(RunKeyAutostartTest, ASwitchOffInTaskManagerReadsAsOff) {
  struct Case {
    const char* what;
    DWORD type;
    std::vector<unsigned char> data;
    bool on;
  };
  const std::vector<Case> cases = {
      {"on, as Task Manager writes it", REG_BINARY, {0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true},
      {"on, the other form seen", REG_BINARY, {0x06, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true},
      {"off, with the time",
       REG_BINARY,
       {0x03, 0, 0, 0, 0xd4, 0x0d, 0x43, 0x8d, 0xc8, 0x3b, 0xd9, 0x01},
       false},
      {"off, another odd flag", REG_BINARY, {0x07, 0, 0, 0}, false},
      {"empty", REG_BINARY, {}, true},
      {"not binary", REG_DWORD, {0x03, 0, 0, 0}, true},
  };
  ASSERT_TRUE(autostart->enable());
  for (const auto& c : cases) {
    testing::write_raw_value(kApprovedKey, value_name(), c.type, c.data);
    EXPECT_EQ(autostart->is_enabled(), c.on) << c.what;
  }
}

TEST_F(RunKeyAutostartTest, EnableUndoesASwitchOffInTaskManager) {
  ASSERT_TRUE(autostart->enable());
  switch_off_in_task_manager();
  ASSERT_EQ(autostart->is_enabled(), false);

  ASSERT_TRUE(autostart->enable());
  EXPECT_EQ(approval_value(), std::nullopt);
  EXPECT_EQ(autostart->is_enabled(), true);
}

TEST_F(RunKeyAutostartTest, DisableRemovesTheTaskManagerRecordToo) {
  ASSERT_TRUE(autostart->enable());
  switch_off_in_task_manager();
  ASSERT_TRUE(autostart->disable());
  EXPECT_EQ(run_value(), std::nullopt);
  EXPECT_EQ(approval_value(), std::nullopt);
}

TEST_F(RunKeyAutostartTest, EnableReplacesTheEntryOfACopyElsewhere) {
  testing::write_text_value(kRunKey, value_name(), REG_SZ,
                            L"\"C:\\Vecchia\\Ardesia.exe\" --nascosta");
  ASSERT_EQ(autostart->is_enabled(), false);
  ASSERT_TRUE(autostart->enable());
  EXPECT_EQ(run_value()->text(), L"\"" + kProgram.wstring() + L"\" --nascosta");
  EXPECT_EQ(autostart->is_enabled(), true);
}

TEST_F(RunKeyAutostartTest, AProgramWithoutAnAbsolutePathIsNeverWritten) {
  const std::vector<std::filesystem::path> programs = {{}, L"Ardesia.exe", L"bin\\Ardesia.exe"};
  for (const auto& program : programs) {
    EXPECT_FALSE(make_run_key_autostart(product_name, program)->enable()) << program;
    EXPECT_EQ(run_value(), std::nullopt) << program;
  }
}

}  // namespace
}  // namespace ardesia::platform
