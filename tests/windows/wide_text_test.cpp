/*
 * Checks that wide_from_utf8 and utf8_from_wide undo each other for a table of well-formed texts,
 * and that a malformed unit becomes U+FFFD while its neighbours survive.
 */
#include "platform/windows/wide_text.h"

#include <gtest/gtest.h>

namespace ardesia::platform {
namespace {

struct TextCase {
  const char* what;
  std::string utf8;
  std::wstring wide;
};

// GoogleTest prints a parameter through this, so a failure shows the case's name.
void PrintTo(const TextCase& c, std::ostream* out) { *out << c.what; }

class WideText : public ::testing::TestWithParam<TextCase> {};

TEST_P(WideText, ConvertsBothWays) {
  const auto& c = GetParam();
  EXPECT_EQ(wide_from_utf8(c.utf8), c.wide) << c.what;
  EXPECT_EQ(utf8_from_wide(c.wide), c.utf8) << c.what;
}

// The inner NUL case passes its length, 3, since a bare literal would end at "a".
INSTANTIATE_TEST_SUITE_P(
    Table, WideText,
    ::testing::Values(TextCase{"empty", "", L""},
                      TextCase{"ascii", "ardesia://forum", L"ardesia://forum"},
                      TextCase{"latin", "C:\\Users\\Niccol\xC3\xB2", L"C:\\Users\\Niccol\u00F2"},
                      TextCase{"cjk", "\xE6\x97\xA5\xE6\x9C\xAC", L"\u65E5\u672C"},
                      TextCase{"beyond the BMP (a surrogate pair)", "\xF0\x9F\x8E\xB5",
                               L"\xD83C\xDFB5"},
                      TextCase{"inner NUL", std::string("a\0b", 3), std::wstring(L"a\0b", 3)}));

TEST(WideText, BadUnitsBecomeReplacementCharacters) {
  // 0xFF never occurs in UTF-8; below, 0xD800 is a high surrogate without its low half.
  EXPECT_EQ(wide_from_utf8(std::string("a") + '\xFF' + "b"), L"a\uFFFDb");
  EXPECT_EQ(utf8_from_wide(std::wstring{L'a', wchar_t{0xD800}, L'b'}), "a\uFFFDb");
}

}  // namespace
}  // namespace ardesia::platform
