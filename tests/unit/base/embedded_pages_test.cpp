#include "base/embedded_pages.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace ardesia {
namespace {

TEST(EmbeddedPages, OnlyPlainLowerCaseFileNamesAreAskedFor) {
  struct Case {
    std::string_view name;
    bool plain;
  };
  for (const Case& c :
       {Case{"index.html", true}, Case{"page_api.js", true}, Case{"menu-2.html", true},
        Case{"", false}, Case{".hidden", false}, Case{"..", false}, Case{"../index.html", false},
        Case{"a/b.html", false}, Case{"a\\b.html", false}, Case{"INDEX.HTML", false},
        Case{"index.html%00", false}, Case{"in dex.html", false}, Case{"lettore.html?x=1", false},
        Case{"caff\xC3\xA8.html", false}}) {
    EXPECT_EQ(is_embedded_page_name(c.name), c.plain) << c.name;
  }
}

TEST(EmbeddedPages, TypeComesFromTheExtensionAndUnknownOnesAreNotServed) {
  struct Case {
    std::string_view name;
    std::optional<std::string_view> type;
  };
  for (const Case& c : {Case{"index.html", "text/html"}, Case{"bridge.js", "text/javascript"},
                        Case{"stile.css", "text/css"}, Case{"logo.png", "image/png"},
                        Case{"logo.svg", "image/svg+xml"}, Case{"dati.json", std::nullopt},
                        Case{"index.html.bak", std::nullopt}, Case{".html", std::nullopt},
                        Case{"html", std::nullopt}, Case{"programma.exe", std::nullopt}}) {
    EXPECT_EQ(embedded_page_type(c.name), c.type) << c.name;
  }
}

}  // namespace
}  // namespace ardesia
