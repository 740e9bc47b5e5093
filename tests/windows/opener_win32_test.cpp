#include "platform/win32/opener_win32.h"

#include <gtest/gtest.h>

#include <vector>

namespace ardesia::win32 {
namespace {

TEST(Win32OpenerTest, WebPagesMailAndCallsAreHandedToTheShellAsStrictUrls) {
  struct Case {
    const char* url;
    const wchar_t* handed;
  };
  const std::vector<Case> cases{
      {"https://example.org/a?b=c#d", L"https://example.org/a?b=c#d"},
      {"HTTP://Example.ORG", L"http://example.org/"},
      {"https://example.org/{x}|y", L"https://example.org/%7Bx%7D%7Cy"},
      {"https://example.org/caff\u00e8", L"https://example.org/caff%C3%A8"},
      {"mailto:redazione@example.org?subject=Ciao", L"mailto:redazione@example.org?subject=Ciao"},
      {"tel:+390212345678", L"tel:+390212345678"},
  };
  for (const auto& item : cases) {
    EXPECT_EQ(openable_url(item.url), std::optional<std::wstring>(item.handed)) << item.url;
  }
}

TEST(Win32OpenerTest, NothingThatCouldStartAProgramOrOpenAFileIsOpened) {
  Opener opener;
  for (const char* url : {"file:///C:/Windows/System32/calc.exe", "C:\\Windows\\notepad.exe",
                          "\\\\server\\share\\run.exe", "calc.exe", "notepad",
                          "javascript:alert(1)", "ms-settings:display", "search-ms:query=x",
                          "shell:startup", "ardesia://giochi", "ardesia-app://avvio/index.html",
                          "ftp://example.org/", "data:text/html,<b>x</b>", "/relative/path", ""}) {
    EXPECT_EQ(openable_url(url), std::nullopt) << url;
    EXPECT_FALSE(opener.open_url(url)) << url;
  }
}

}  // namespace
}  // namespace ardesia::win32
