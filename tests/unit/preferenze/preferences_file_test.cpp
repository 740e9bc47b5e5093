#include "preferenze/preferences_file.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <csignal>
#include <fstream>
#include <optional>
#include <sstream>

#include "fakes/fake_shell.h"

namespace ardesia::preferenze {
namespace {

using testing::FakePaths;

Preferenze with(auto change) {
  Preferenze record;
  change(record);
  return record;
}

const Preferenze kDefaults{};

struct FileCase {
  const char* name;
  std::optional<std::string> content;  // nullopt: no file at all
  Preferenze expected;
};

const FileCase kFileCases[] = {
    {"no file", std::nullopt, kDefaults},
    {"only suoni false", R"({"suoni": false})", with([](auto& p) { p.suoni = false; })},
    {"all keys",
     "{\"ticket\":false,\"menzioni\":false,\"voti\":false,\"eventi\":false,"
     "\"altro\":false,\"suoni\":false,\"discord\":false,\"silenzio\":3}",
     {false, false, false, false, false, false, false, 3}},
    {"ticket is a string", R"({"ticket": "false", "suoni": false})", kDefaults},
    {"ticket is a number", R"({"ticket": 0, "suoni": false})", kDefaults},
    {"silenzio 256", R"({"silenzio": 256, "suoni": false})", kDefaults},
    {"silenzio -1", R"({"silenzio": -1, "suoni": false})", kDefaults},
    {"silenzio 1.5", R"({"silenzio": 1.5, "suoni": false})", kDefaults},
    {"silenzio 1.0", R"({"silenzio": 1.0, "suoni": false})", kDefaults},
    {"silenzio 1e2", R"({"silenzio": 1e2, "suoni": false})", kDefaults},
    {"silenzio huge", R"({"silenzio": 99999999999999999999999, "suoni": false})", kDefaults},
    {"silenzio a boolean", R"({"silenzio": true})", kDefaults},
    {"silenzio 255", R"({"silenzio": 255})", with([](auto& p) { p.silenzio = 255; })},
    {"silenzio 7 is kept", R"({"silenzio": 7})", with([](auto& p) { p.silenzio = 7; })},
    {"null value", R"({"discord": null, "suoni": false})", kDefaults},
    {"known key nested in an array", R"({"voti": [false]})", kDefaults},
    {"known key nested in an object", R"({"voti": {"voti": false}})", kDefaults},
    {"voti twice", R"({"voti": false, "voti": false})", kDefaults},
    {"voti twice with the same text escaped", R"({"voti": false, "\u0076oti": true})", kDefaults},
    {"escaped known key", R"({"\u0074icket": false})", with([](auto& p) { p.ticket = false; })},
    {"unknown members of every kind are skipped",
     R"({"a": null, "b": "x", "c": 1.5, "d": [1, {"voti": 1}], "e": {"ticket": "x", "f": []},
         "a": 2, "eventi": false})",
     with([](auto& p) { p.eventi = false; })},
    {"known names inside an unknown member do not count as duplicates",
     R"({"x": {"voti": true}, "voti": false})", with([](auto& p) { p.voti = false; })},
    {"whitespace around the object", " \n\t{\"altro\": false}\r\n ",
     with([](auto& p) { p.altro = false; })},
    {"trailing text", R"({"suoni": false} x)", kDefaults},
    {"two objects", R"({"suoni": false}{})", kDefaults},
    {"empty file", "", kDefaults},
    {"only whitespace", "  \n", kDefaults},
    {"byte-order mark", "\xEF\xBB\xBF{\"suoni\": false}", kDefaults},
    {"top-level array", R"([{"suoni": false}])", kDefaults},
    {"top-level boolean", "false", kDefaults},
    {"comment", "{/* c */\"suoni\": false}", kDefaults},
    {"trailing comma", R"({"suoni": false,})", kDefaults},
    {"single quotes", "{'suoni': false}", kDefaults},
    {"not UTF-8", "{\"suoni\": false, \"x\": \"\xFF\"}", kDefaults},
    {"unterminated", R"({"suoni": false)", kDefaults},
};

class LoadTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(LoadTest, ReadsTheWholeFileOrNothing) {
  FakePaths paths;
  const auto& test_case = GetParam();
  if (test_case.content) {
    std::filesystem::create_directories(*paths.app_data_dir());
    std::ofstream(*paths.app_data_dir() / kFileName, std::ios::binary) << *test_case.content;
  }
  EXPECT_EQ(load_preferenze(paths), test_case.expected);
}

INSTANTIATE_TEST_SUITE_P(Files, LoadTest, ::testing::ValuesIn(kFileCases),
                         [](const auto& test_info) {
                           std::string name;
                           for (const char c : std::string(test_info.param.name)) {
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           }
                           return name;
                         });

std::string file_text(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(PreferencesFileTest, FormatIsExact) {
  EXPECT_EQ(format_preferenze(kDefaults),
            "{\n"
            "  \"ticket\": true,\n"
            "  \"menzioni\": true,\n"
            "  \"voti\": true,\n"
            "  \"eventi\": true,\n"
            "  \"altro\": true,\n"
            "  \"suoni\": true,\n"
            "  \"discord\": true,\n"
            "  \"silenzio\": 0\n"
            "}");
  EXPECT_EQ(format_preferenze({true, false, true, false, true, false, false, 255}),
            "{\n"
            "  \"ticket\": true,\n"
            "  \"menzioni\": false,\n"
            "  \"voti\": true,\n"
            "  \"eventi\": false,\n"
            "  \"altro\": true,\n"
            "  \"suoni\": false,\n"
            "  \"discord\": false,\n"
            "  \"silenzio\": 255\n"
            "}");
}

TEST(PreferencesFileTest, SavedFileHoldsTheFormatAndReloadsIdentically) {
  FakePaths paths;
  const Preferenze record{false, true, false, true, false, true, false, 2};
  save_preferenze(paths, record);
  const auto file = *paths.app_data_dir() / kFileName;
  EXPECT_EQ(file_text(file), format_preferenze(record));
  EXPECT_EQ(load_preferenze(paths), record);
  // Only the file itself is left in the folder (no temporary file).
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1);
}

TEST(PreferencesFileTest, SaveReplacesAnyOldContentWhole) {
  FakePaths paths;
  const auto file = *paths.app_data_dir() / kFileName;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << R"({"x": ")" << std::string(4000, 'x') << "\"}";
  save_preferenze(paths, kDefaults);
  EXPECT_EQ(file_text(file), format_preferenze(kDefaults));
}

TEST(PreferencesFileTest, WithoutAnAppDataFolderNothingIsReadOrWritten) {
  FakePaths paths;
  paths.no_app_data = true;
  save_preferenze(paths, {false, false, false, false, false, false, false, 1});
  EXPECT_EQ(load_preferenze(paths), kDefaults);
  EXPECT_FALSE(std::filesystem::exists(paths.root() / "config"));
}

// A file-size limit is the one way to make a write fail part-way; Windows has none.
#ifndef _WIN32
// A write that cannot complete (here: the file-size limit is hit half-way)
// must leave the old file whole, not a truncated one that loads as defaults.
TEST(PreferencesFileTest, FailedWriteLeavesTheOldFileWhole) {
  FakePaths paths;
  const Preferenze old_record{false, false, true, true, true, true, true, 1};
  save_preferenze(paths, old_record);
  const auto file = *paths.app_data_dir() / kFileName;
  const std::string old_text = file_text(file);

  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit old_limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  rlimit small = old_limit;
  small.rlim_cur = 20;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  save_preferenze(paths, kDefaults);
  setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);

  EXPECT_EQ(file_text(file), old_text);
  EXPECT_EQ(load_preferenze(paths), old_record);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1);
}
#endif

TEST(PreferencesFileTest, LoadingNeverWritesTheFile) {
  FakePaths paths;
  const auto file = *paths.app_data_dir() / kFileName;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << "{\"voti\": false, \"voti\": false}";
  EXPECT_EQ(load_preferenze(paths), kDefaults);
  EXPECT_EQ(file_text(file), "{\"voti\": false, \"voti\": false}");
  std::filesystem::remove(file);
  load_preferenze(paths);
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace ardesia::preferenze
