#include "platform/windows/command_line_win.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <shellapi.h>

#include <vector>

#include "platform/windows/win_handles.h"

namespace ardesia::platform {
namespace {

// What CommandLineToArgvW, the reader Windows programs use, makes of a line.
std::vector<std::wstring> split(const std::wstring& line) {
  int count = 0;
  const LocalMemory<LPWSTR> parts(CommandLineToArgvW(line.c_str(), &count));
  if (!parts) return {};
  return {parts.get(), parts.get() + count};
}

TEST(QuoteArgument, QuotesOnlyWhatNeedsItAndEscapesOnlyBeforeQuotes) {
  struct Case {
    std::wstring argument;
    std::wstring quoted;
  };
  const std::vector<Case> cases{
      {L"/passive", L"/passive"},
      {L"C:\\plain\\path", L"C:\\plain\\path"},
      {L"", L"\"\""},
      {L"two words", L"\"two words\""},
      {L"tab\there", L"\"tab\there\""},
      {L"new\nline", L"\"new\nline\""},
      {L"say \"hi\"", L"\"say \\\"hi\\\"\""},
      {L"a\"b", L"\"a\\\"b\""},
      {L"C:\\Program Files\\", L"\"C:\\Program Files\\\\\""},
      {L"back\\\\\"quote", L"\"back\\\\\\\\\\\"quote\""},
      {L"kept\\\\inside me", L"\"kept\\\\inside me\""},
      {L"Niccol\u00F2 \u65E5\u672C", L"\"Niccol\u00F2 \u65E5\u672C\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(quote_argument(c.argument), c.quoted);
    // Whatever the text, the program reads back exactly the argument.
    EXPECT_EQ(split(L"p.exe " + quote_argument(c.argument)),
              (std::vector<std::wstring>{L"p.exe", c.argument}));
  }
}

TEST(CommandLine, ProgramInQuotesThenEachArgumentWhole) {
  const std::wstring program = L"C:\\Users\\Niccol\u00F2\\App Data\\setup 1.exe";
  const std::vector<std::wstring> arguments{L"/passive", L"x y", L"", L"end\\"};
  const std::wstring line = command_line(program, arguments);

  EXPECT_EQ(line,
            L"\"C:\\Users\\Niccol\u00F2\\App Data\\setup 1.exe\" /passive \"x y\" \"\" end\\");
  std::vector<std::wstring> expected{program};
  expected.insert(expected.end(), arguments.begin(), arguments.end());
  EXPECT_EQ(split(line), expected);
}

}  // namespace
}  // namespace ardesia::platform
