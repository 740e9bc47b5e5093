#include "platform/windows/fatal_exceptions_win.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "lib/crash_record.h"
#include "platform/windows/command_line_win.h"
#include "win_test_support.h"

namespace ardesia::platform {
namespace {

using ardesia::testing::beside_test_program;
using ardesia::testing::read_bytes;
using ardesia::testing::TempFolder;

// Runs the crashing program to its end; its exit status.
std::optional<DWORD> run_crashing_program(const std::vector<std::wstring>& arguments) {
  const auto program = beside_test_program(L"crashing_program.exe");
  std::wstring line = command_line(program.native(), arguments);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &started)) {
    return std::nullopt;
  }
  const UniqueHandle process(started.hProcess);
  const UniqueHandle thread(started.hThread);
  DWORD status = 0;
  if (WaitForSingleObject(process.get(), 30000) != WAIT_OBJECT_0 ||
      !GetExitCodeProcess(process.get(), &status)) {
    TerminateProcess(process.get(), 1);
    return std::nullopt;
  }
  return status;
}

TEST(FatalExceptionRecord, UnhandledExceptionWritesTheRecordAndEndsWith101) {
  struct Case {
    std::wstring fault;
    std::wstring thread;
    std::string text;
  };
  const std::vector<Case> cases{
      {L"write", L"main", "EXCEPTION_ACCESS_VIOLATION (access violation)"},
      {L"write", L"worker", "EXCEPTION_ACCESS_VIOLATION (access violation)"},
      {L"C0000094", L"main", "EXCEPTION_INT_DIVIDE_BY_ZERO (integer division by zero)"},
      // Raised, not run into: Wine ends a thread that overflows its stack
      // without an exception any filter could see.
      {L"C00000FD", L"worker", "EXCEPTION_STACK_OVERFLOW (stack overflow)"},
      {L"C000001D", L"main", "EXCEPTION_ILLEGAL_INSTRUCTION (illegal instruction)"},
      {L"E0ABCDEF", L"main", "exception 0xE0ABCDEF"},
  };
  for (const auto& c : cases) {
    const TempFolder folder;
    // The folders are made by the filter, as after a first run that wrote nothing yet.
    const auto record =
        folder.path() / L"Roaming \u00F2" / L"it.ardesia.desktop" / kCrashRecordFile;
    EXPECT_EQ(run_crashing_program({record.native(), L"0.5.5", c.fault, c.thread}), 101u);
    EXPECT_EQ(read_bytes(record), format_crash_record("0.5.5", {"ardesia", 0, 0}, c.text));
  }
}

TEST(FatalExceptionRecord, AnEarlierRecordIsReplacedWhole) {
  const TempFolder folder;
  const auto record = folder.path() / kCrashRecordFile;
  std::ofstream(record, std::ios::binary) << std::string(5000, 'x');

  EXPECT_EQ(run_crashing_program({record.native(), L"1.2.3", L"write", L"main"}), 101u);
  EXPECT_EQ(read_bytes(record),
            format_crash_record("1.2.3", {"ardesia", 0, 0},
                                "EXCEPTION_ACCESS_VIOLATION (access violation)"));
}

}  // namespace
}  // namespace ardesia::platform
