#include "platform/win32/embedded_resources_win32.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// The tests carry the program's embedded pages (the same generated resource
// script), and compare them with the folder they were made from.
namespace ardesia::win32 {
namespace {

std::string file_bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(EmbeddedResources, EveryPageOfTheFolderIsCarriedByteForByte) {
  int pages = 0;
  for (const auto& entry : std::filesystem::directory_iterator(ARDESIA_EMBEDDED_PAGES_DIR)) {
    const std::string name = entry.path().filename().string();
    const auto bytes = embedded_page_bytes(name);
    ASSERT_TRUE(bytes) << name;
    EXPECT_EQ(std::string(*bytes), file_bytes(entry.path())) << name;
    ++pages;
  }
  EXPECT_GE(pages, 5);
}

TEST(EmbeddedResources, OnlyTheFolderOwnSpellingOfAPageIsFound) {
  for (const char* name : {"INDEX.HTML", "Index.html", "index.htm", "", "../index.html",
                           "avvio/index.html", "index.html ", "ardesia"}) {
    EXPECT_FALSE(embedded_page_bytes(name)) << name;
  }
}

}  // namespace
}  // namespace ardesia::win32
