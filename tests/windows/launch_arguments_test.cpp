#include "platform/windows/launch_arguments_win.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/json.h"
#include "base/path_text.h"
#include "platform/windows/win_handles.h"
#include "windows/win_test_support.h"

namespace ardesia::platform {
namespace {

// A launch of the helper program from a folder with a space and a non-ASCII
// letter in its name, with `tail` after its quoted path on the command line.
// What it read, the program first.
std::vector<std::string> arguments_read_by_child(const std::wstring& tail) {
  const testing::TempFolder folder;
  const std::filesystem::path program = folder.path() / L"sonda \u00E8.exe";
  std::filesystem::copy_file(testing::beside_test_program(L"print_launch_arguments.exe"), program);
  const std::filesystem::path output = folder.path() / L"argomenti.json";
  SetEnvironmentVariableW(L"ARDESIA_ARGUMENTS_FILE", output.c_str());

  std::wstring command = L"\"" + program.wstring() + L"\" " + tail;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  EXPECT_TRUE(CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             nullptr, &startup, &process))
      << GetLastError();
  const UniqueHandle child(process.hProcess);
  const UniqueHandle thread(process.hThread);
  EXPECT_EQ(WaitForSingleObject(child.get(), 30'000), WAIT_OBJECT_0);
  DWORD status = 1;
  GetExitCodeProcess(child.get(), &status);
  EXPECT_EQ(status, 0u);

  auto read = Json::parse(testing::read_bytes(output)).get<std::vector<std::string>>();
  EXPECT_FALSE(read.empty());
  if (read.empty()) return read;
  EXPECT_EQ(read.front(), utf8_from_path(program));
  read.erase(read.begin());
  return read;
}

struct LaunchCase {
  const char* what;
  std::wstring tail;  // the command line after the program
  std::vector<std::string> arguments;
};

void PrintTo(const LaunchCase& c, std::ostream* out) { *out << c.what; }

class LaunchArguments : public ::testing::TestWithParam<LaunchCase> {};

TEST_P(LaunchArguments, AreReadAsWindowsWroteThemInUtf8) {
  const auto& c = GetParam();
  EXPECT_EQ(arguments_read_by_child(c.tail), c.arguments) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, LaunchArguments,
    ::testing::Values(
        LaunchCase{"none", L"", {}},
        LaunchCase{"a link and a switch",
                   L"ardesia://forum?pagina=2 --nascosta",
                   {"ardesia://forum?pagina=2", "--nascosta"}},
        LaunchCase{"non-ASCII in a quoted path",
                   L"\"C:\\Users\\Niccol\u00F2\\Musica\\brano.mp3\"",
                   {"C:\\Users\\Niccol\xC3\xB2\\Musica\\brano.mp3"}},
        LaunchCase{"outside the BMP",
                   L"\u65E5\u672C \U0001F3B5",
                   {"\xE6\x97\xA5\xE6\x9C\xAC", "\xF0\x9F\x8E\xB5"}},
        LaunchCase{"quotes inside a quoted argument", L"\"a \\\"b\\\" c\"", {"a \"b\" c"}},
        LaunchCase{"backslashes before a quote", L"a\\\\\\\"b c\\\\", {"a\\\"b", "c\\\\"}},
        LaunchCase{"an empty argument", L"\"\" x", {"", "x"}},
        // The form the registered scheme's command uses: the link whole,
        // whatever quotes it holds.
        LaunchCase{"a link given as one argument",
                   L"--single-argument ardesia://x\" --nascosta \"y",
                   {"ardesia://x\" --nascosta \"y"}}));

}  // namespace
}  // namespace ardesia::platform
