#include <gtest/gtest.h>

#include <fstream>

#include "lib/app_files.h"
#include "lib/commands.h"
#include "lib/crash_record.h"
#include "base/target_system.h"
#include "unit/lib/app_fixture.h"

namespace ardesia {
namespace {

// The record names the system the program was built for.
std::string record_prefix() { return "versione 0.5.5 · " + std::string(target_os()) + " x86_64 · "; }

TEST(CrashRecord, Format) {
  EXPECT_EQ(format_crash_record("0.5.5", {"src/lib/setup.cpp", 12, 7}, std::nullopt),
            record_prefix() + "panicked at src/lib/setup.cpp:12:7");
  EXPECT_EQ(format_crash_record("0.5.5", {"a.cpp", 1, 2}, "avvio di Ardesia: finestra"),
            record_prefix() + "panicked at a.cpp:1:2:\navvio di Ardesia: finestra");
}

TEST(CrashRecord, MessagePartIsCutTo1200Characters) {
  const std::string prefix = record_prefix();
  const auto record = format_crash_record("0.5.5", {"f", 1, 1}, std::string(5000, 'x'));
  ASSERT_TRUE(record.starts_with(prefix));
  EXPECT_EQ(record.size() - prefix.size(), 1200u);
  // Characters, not bytes: a message of "è" keeps 1200 of them.
  const auto accented = format_crash_record("0.5.5", {"f", 1, 1}, [] {
    std::string s;
    for (int i = 0; i < 3000; ++i) s += "è";
    return s;
  }());
  EXPECT_TRUE(is_valid_utf8(accented));
  const std::string head = "panicked at f:1:1:\n";
  EXPECT_EQ(accented.size() - prefix.size(), head.size() + 2 * (1200 - head.size()));
}

TEST(CrashRecord, HandedToTheSiteOnce) {
  testing::AppFixture f;
  const Caller site{"main", "https://www.ardesia.example/"};
  EXPECT_TRUE(dispatch_command(*f.app, site, "crash_precedente", Json::object()).value.is_null());

  const auto file = *f.shell.paths.app_data_dir() / "ultimo-errore.txt";
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << "versione 0.5.5 · windows x86_64 · panicked at a:1:1";
  EXPECT_EQ(dispatch_command(*f.app, site, "crash_precedente", Json::object()).value,
            "versione 0.5.5 · windows x86_64 · panicked at a:1:1");
  EXPECT_TRUE(dispatch_command(*f.app, site, "crash_precedente", Json::object()).value.is_null());
}

// An exception's text can hold any bytes: the record written is always valid
// UTF-8, so the site can take it (an invalid one would stay for ever).
TEST(CrashRecord, TextThatIsNotUtf8IsRepairedWhenWritten) {
  struct Case {
    std::string text;
    std::string shown;
  };
  for (const auto& c : {Case{"bad \xc3\x28 text", "bad \uFFFD( text"},
                        Case{"\xff\xfe", "\uFFFD\uFFFD"},
                        Case{"cut \xe2\x82", "cut \uFFFD\uFFFD"},
                        Case{"surrogate \xed\xa0\x80", "surrogate \uFFFD\uFFFD\uFFFD"},
                        Case{"già", "già"}}) {
    const auto record = format_crash_record("0.5.5", {"f", 1, 1}, c.text);
    EXPECT_TRUE(is_valid_utf8(record)) << c.text;
    EXPECT_TRUE(record.ends_with(":\n" + c.shown)) << record;
  }
  testing::AppFixture f;
  const auto file = *f.shell.paths.app_data_dir() / kCrashRecordFile;
  write_file_atomically(file, format_crash_record("0.5.5", {"f", 1, 1}, "\xff"));
  const Caller site{"main", "https://www.ardesia.example/"};
  EXPECT_TRUE(dispatch_command(*f.app, site, "crash_precedente", Json::object()).value.is_string());
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(CrashRecord, InvalidUtf8IsNeitherReturnedNorDeleted) {
  testing::FakeShell shell;
  const auto file = *shell.paths.app_data_dir() / "ultimo-errore.txt";
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << "bad \xc3\x28 text";
  EXPECT_FALSE(take_crash_record(shell.paths));
  EXPECT_TRUE(std::filesystem::exists(file));
}

TEST(CrashRecord, LongRecordsAreHandedOutCutTo1500Characters) {
  testing::FakeShell shell;
  const auto file = *shell.paths.app_data_dir() / "ultimo-errore.txt";
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << std::string(4000, 'z');
  EXPECT_EQ(take_crash_record(shell.paths), std::string(1500, 'z'));
}

}  // namespace
}  // namespace ardesia
