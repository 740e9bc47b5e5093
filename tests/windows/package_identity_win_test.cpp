// The edition test: Wine runs no packaged app, so the real call answers "no
// package"; the rest of the protocol is shown with a stand-in for the call.
#include "platform/windows/package_identity_win.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace ardesia::platform {
namespace {

constexpr long kNoPackage = 15700;  // APPMODEL_ERROR_NO_PACKAGE

TEST(WindowsPackageIdentity, AProcessOutsideAPackageIsTheDirectDownloadEdition) {
  EXPECT_EQ(WindowsPackageIdentity().family_name(), std::nullopt);
}

// One answer of GetCurrentPackageFamilyName: the code, the length it reports
// and the units it writes into the buffer it is given (when it is given one).
struct Answer {
  long code;
  std::uint32_t length;
  std::wstring units;
};

struct ProtocolCase {
  const char* what;
  std::vector<Answer> answers;
  std::optional<std::string> name;
};

void PrintTo(const ProtocolCase& c, std::ostream* out) { *out << c.what; }

class PackageFamilyNameProtocol : public ::testing::TestWithParam<ProtocolCase> {};

TEST_P(PackageFamilyNameProtocol, AsksForTheLengthThenTheName) {
  const auto& c = GetParam();
  std::size_t asked = 0;
  std::vector<std::uint32_t> lengths_given;
  const auto name = package_family_name([&](std::uint32_t* length, wchar_t* buffer) {
    EXPECT_LT(asked, c.answers.size()) << c.what;
    if (asked >= c.answers.size()) return kNoPackage;
    const Answer& answer = c.answers[asked++];
    lengths_given.push_back(*length);
    EXPECT_EQ(buffer == nullptr, lengths_given.size() == 1) << c.what;
    if (buffer != nullptr) {
      EXPECT_LE(answer.units.size(), *length) << c.what;
      std::copy(answer.units.begin(), answer.units.end(), buffer);
    }
    *length = answer.length;
    return answer.code;
  });
  EXPECT_EQ(name, c.name) << c.what;
  EXPECT_EQ(asked, c.answers.size()) << c.what;
  // First no buffer and a length of 0, then a buffer of the length answered.
  ASSERT_FALSE(lengths_given.empty());
  EXPECT_EQ(lengths_given.front(), 0u) << c.what;
  if (lengths_given.size() > 1) {
    EXPECT_EQ(lengths_given[1], c.answers.front().length) << c.what;
  }
}

const std::wstring kFamily = L"Ardesia.Desktop_8wekyb3d8bbwe";

INSTANTIATE_TEST_SUITE_P(
    Table, PackageFamilyNameProtocol,
    ::testing::Values(
        ProtocolCase{"no package", {{kNoPackage, 0, L""}}, std::nullopt},
        ProtocolCase{
            "too small, but no length", {{ERROR_INSUFFICIENT_BUFFER, 0, L""}}, std::nullopt},
        ProtocolCase{"success without a buffer", {{ERROR_SUCCESS, 0, L""}}, std::nullopt},
        ProtocolCase{"another error", {{ERROR_INVALID_PARAMETER, 30, L""}}, std::nullopt},
        ProtocolCase{"a packaged process",
                     {{ERROR_INSUFFICIENT_BUFFER, 30, L""}, {ERROR_SUCCESS, 30, kFamily + L'\0'}},
                     "Ardesia.Desktop_8wekyb3d8bbwe"},
        ProtocolCase{"the second question fails",
                     {{ERROR_INSUFFICIENT_BUFFER, 30, L""}, {ERROR_INSUFFICIENT_BUFFER, 31, L""}},
                     std::nullopt},
        ProtocolCase{"read up to the first NUL",
                     {{ERROR_INSUFFICIENT_BUFFER, 8, L""},
                      {ERROR_SUCCESS, 8, std::wstring(L"abc\0def\0", 8)}},
                     "abc"},
        ProtocolCase{"no NUL: the whole buffer",
                     {{ERROR_INSUFFICIENT_BUFFER, 4, L""}, {ERROR_SUCCESS, 4, L"abcd"}},
                     "abcd"},
        ProtocolCase{"non-ASCII, in UTF-8",
                     {{ERROR_INSUFFICIENT_BUFFER, 12, L""},
                      {ERROR_SUCCESS, 12, std::wstring(L"Societ\u00E0_\U0001F3B5") + L'\0'}},
                     "Societ\xC3\xA0_\xF0\x9F\x8E\xB5"},
        ProtocolCase{"a lone surrogate becomes U+FFFD",
                     {{ERROR_INSUFFICIENT_BUFFER, 4, L""},
                      {ERROR_SUCCESS, 4, std::wstring{L'a', wchar_t{0xD800}, L'b', L'\0'}}},
                     "a\xEF\xBF\xBD"
                     "b"}));

}  // namespace
}  // namespace ardesia::platform
