#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "barra/utf16_text.h"

namespace ardesia::barra {
namespace {

TEST(Utf16Cut, CountsCodeUnits) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t max_units;
    std::u16string expected;
  };
  const std::string a259(259, 'a');
  const std::vector<Case> cases = {
      {"ascii", "Pausa", 259, u"Pausa"},
      {"accented letters are one unit", "Perch\u00e9 s\u00ec", 259, u"Perch\u00e9 s\u00ec"},
      {"exactly the limit", a259, 259, std::u16string(259, u'a')},
      {"one over the limit", a259 + "b", 259, std::u16string(259, u'a')},
      {"a pair is two units", "\U0001F3B5x", 3, u"\U0001F3B5x"},
      {"a pair that would not fit whole", "ab\U0001F3B5", 3, u"ab"},
      {"bad bytes", "a\xff" "b", 259, u"a\uFFFDb"},
      {"empty", "", 259, u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(utf16_cut(c.text, c.max_units), c.expected) << c.name;
  }
}

// A long tooltip of characters outside the basic plane: 129 whole pairs fit.
TEST(Utf16Cut, NeverEndsOnHalfAPair) {
  std::string notes;
  for (int i = 0; i < 200; ++i) notes += "\U0001F3B5";
  const std::u16string cut = utf16_cut(notes, 259);
  EXPECT_EQ(cut.size(), 258u);
  EXPECT_EQ(cut.back(), u'\xDFB5');
}

}  // namespace
}  // namespace ardesia::barra
