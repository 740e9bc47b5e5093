#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/download_names.h"

namespace ardesia {
namespace {

TEST(DownloadFileName, Table) {
  // [suggested by the site, saved as]
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"classifica.pdf", "classifica.pdf"},
      {"foto della serata.jpg", "foto della serata.jpg"},
      {"../../.bashrc", "bashrc"},
      {"cartella/sotto/file.txt", "file.txt"},
      {"C:\\Windows\\file.exe", "file.exe"},
      {".nascosto", "nascosto"},
      {" . spazi.txt", "spazi.txt"},
      {"", "download"},
      {"...", "download"},
      {"cartella/", "download"},
  };
  for (const auto& [suggested, saved] : cases) {
    SCOPED_TRACE(suggested);
    EXPECT_EQ(download_file_name(suggested), saved);
  }
}

struct UniqueCase {
  std::string name;
  std::set<std::string> taken;
  std::string expected;
};

TEST(UniqueFileName, Table) {
  const std::vector<UniqueCase> cases = {
      {"a.pdf", {}, "a.pdf"},
      {"a.pdf", {"a.pdf"}, "a (1).pdf"},
      {"a.pdf", {"a.pdf", "a (1).pdf", "a (2).pdf"}, "a (3).pdf"},
      {"a.pdf", {"a.pdf", "a (2).pdf"}, "a (1).pdf"},
      {"archivio.tar.gz", {"archivio.tar.gz"}, "archivio.tar (1).gz"},
      {"LEGGIMI", {"LEGGIMI"}, "LEGGIMI (1)"},
      {"download", {"download"}, "download (1)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(unique_file_name(c.name, [&](const std::string& n) { return c.taken.contains(n); }),
              c.expected);
  }
}

TEST(UniqueFileName, GivesUpWhenEveryNumberIsTaken) {
  EXPECT_EQ(unique_file_name("a.pdf", [](const std::string&) { return true; }), "");
}

}  // namespace
}  // namespace ardesia
