#include "platform/windows/split_command_line_win.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace ardesia::platform {
namespace {

struct SplitCase {
  const char* what;
  std::wstring line;
  std::vector<std::wstring> arguments;
};

void PrintTo(const SplitCase& c, std::ostream* out) { *out << c.what; }

class SplitCommandLine : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLine, GivesTheArgumentsTheProgramReads) {
  const auto& c = GetParam();
  EXPECT_EQ(split_command_line(c.line), c.arguments) << c.what;
}

const std::wstring kProgram = L"C:\\Programmi\\Ardesia nuova\\Ardesia.exe";
const std::wstring kQuoted = L"\"" + kProgram + L"\"";

INSTANTIATE_TEST_SUITE_P(
    Table, SplitCommandLine,
    ::testing::Values(
        SplitCase{"empty", L"", {}}, SplitCase{"the program alone", kQuoted, {kProgram}},
        SplitCase{"the hidden start", kQuoted + L" --nascosta", {kProgram, L"--nascosta"}},
        SplitCase{"quoted and escaped arguments",
                  kQuoted + L" a \"b c\" d\\\"e",
                  {kProgram, L"a", L"b c", L"d\"e"}},
        SplitCase{"an unquoted program ends at the first blank",
                  L"C:\\Program Files\\Ardesia.exe --nascosta",
                  {L"C:\\Program", L"Files\\Ardesia.exe", L"--nascosta"}},
        SplitCase{"a link after the switch, quotes and all",
                  kQuoted + L" --single-argument ardesia://x\" --nascosta \"y",
                  {kProgram, L"ardesia://x\" --nascosta \"y"}},
        SplitCase{"blanks and backslashes of the link are kept",
                  kQuoted + L" --single-argument ardesia://a  b\\\" \\",
                  {kProgram, L"ardesia://a  b\\\" \\"}},
        SplitCase{"an unquoted program before the switch",
                  L"C:\\Ardesia\\Ardesia.exe --single-argument ardesia://a b",
                  {L"C:\\Ardesia\\Ardesia.exe", L"ardesia://a b"}},
        SplitCase{"an empty link", kQuoted + L" --single-argument", {kProgram, L""}},
        SplitCase{
            "an empty link after the blank", kQuoted + L" --single-argument ", {kProgram, L""}},
        SplitCase{"the switch counts only right after the program",
                  kQuoted + L" a --single-argument b\"c d\"",
                  {kProgram, L"a", L"--single-argument", L"bc d"}},
        SplitCase{"the switch counts only as written",
                  kQuoted + L"  --single-argument x\" y",
                  {kProgram, L"--single-argument", L"x y"}},
        SplitCase{"a longer switch is another switch",
                  kQuoted + L" --single-arguments x y",
                  {kProgram, L"--single-arguments", L"x", L"y"}},
        SplitCase{
            "non-ASCII",
            L"\"C:\\Users\\Niccol\u00F2\\Ardesia.exe\" --single-argument ardesia://citt\u00E0",
            {L"C:\\Users\\Niccol\u00F2\\Ardesia.exe", L"ardesia://citt\u00E0"}}));

}  // namespace
}  // namespace ardesia::platform
