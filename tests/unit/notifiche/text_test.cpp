#include "notifiche/text.h"

#include <gtest/gtest.h>

#include "base/json.h"

namespace ardesia::notifiche {
namespace {

struct Case {
  std::string input;
  std::string expected;
};

TEST(TextTest, InvalidUtf8BecomesReplacementCharacters) {
  const Case cases[] = {
      {"plain", "plain"},
      {"\xC3\xA8 \xE2\x82\xAC \xF0\x9F\x8E\xB5", "\xC3\xA8 \xE2\x82\xAC \xF0\x9F\x8E\xB5"},
      {"a\xFF"
       "b",
       "a\xEF\xBF\xBD"
       "b"},
      {"\xC3", "\xEF\xBF\xBD"},                                  // cut sequence
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong "/"
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(valid_utf8(input), expected) << input;
}

TEST(TextTest, FullLowercase) {
  const Case cases[] = {
      {"Ticket_UPDATE", "ticket_update"},
      {"\xC3\x80\xC3\x89\xC3\x8E", "\xC3\xA0\xC3\xA9\xC3\xAE"},  // ÀÉÎ
      {"\xCE\xA3\xCE\x91", "\xCF\x83\xCE\xB1"},                  // ΣΑ
      {"\xC4\xB0", "i\xCC\x87"},                                 // İ lowers to two scalar values
      {"\xE2\x84\xAA", "k"},                                     // KELVIN SIGN
      {"a\xFF", "a\xEF\xBF\xBD"},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(full_lowercase(input), expected) << input;
}

TEST(TextTest, XmlEscapeKeepsMarkupOutAndDropsWhatXmlCannotCarry) {
  const Case cases[] = {
      {"<b>Tom & \"Jerry\" 'x'</b>",
       "&lt;b&gt;Tom &amp; &quot;Jerry&quot; &apos;x&apos;&lt;/b&gt;"},
      {"]]><!-- -->", "]]&gt;&lt;!-- --&gt;"},
      {"a\tb\nc\rd", "a\tb\nc\rd"},
      {std::string("a\0b\x01\x1F"
                   "c",
                   6),
       "abc"},
      {"\xEF\xBF\xBE\xEF\xBF\xBF!", "!"},  // U+FFFE, U+FFFF
      {"\xC3\xA8\xF0\x9F\x8E\xB5", "\xC3\xA8\xF0\x9F\x8E\xB5"},
      {"x\xFF", "x\xEF\xBF\xBD"},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(xml_escape(input), expected) << input;
}

TEST(TextTest, JsStringLiteralRoundTripsAndCannotBreakOut) {
  const Case cases[] = {
      {"abc-1", "\"abc-1\""},
      {"\");alert(1);(\"", "\"\\\");alert(1);(\\\"\""},
      {"back\\slash\nline", "\"back\\\\slash\\nline\""},
      {"</script>", "\"</script>\""},
      {"\xE2\x80\xA8", "\"\\u2028\""},
      {"\xC3\xA4", "\"\\u00e4\""},
  };
  for (const auto& [input, expected] : cases) {
    EXPECT_EQ(js_string_literal(input), expected) << input;
    EXPECT_EQ(Json::parse(js_string_literal(input)), input);
  }
  EXPECT_EQ(js_string_literal("a\xFF"), "\"a\\ufffd\"");
}

}  // namespace
}  // namespace ardesia::notifiche
