#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "lib/commands.h"
#include "lib/crash_record.h"
#include "unit/lib/app_fixture.h"

namespace ardesia {
namespace {

const Caller kSitePage{"main", "https://www.ardesia.example/forum/x"};
const Caller kLettore{"lettore", "ardesia-app://avvio/lettore.html"};

// The reply as the page receives it: always one JSON object with "ok" and
// exactly one of "value" and "error".
Json reply_of(testing::AppFixture& f, const Caller& caller, const std::string& command,
              const std::string& args_text) {
  const std::string text = answer_page_call(*f.app, caller, command, args_text);
  const Json reply = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  EXPECT_TRUE(reply.is_object()) << text;
  EXPECT_EQ(reply.size(), 2u) << text;
  return reply;
}

TEST(PageCall, AResolvedCommandRepliesOkWithItsValue) {
  testing::AppFixture f;
  const std::string record = "versione 0.5.5 \xC2\xB7 panicked at \"src/x.rs\":1:2";
  const auto file = *f.shell.paths.app_data_dir() / kCrashRecordFile;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << record;

  const Json reply = reply_of(f, kSitePage, "crash_precedente", "{}");
  EXPECT_EQ(reply.value("ok", false), true);
  EXPECT_EQ(reply.value("value", Json()), record);
  // Handed out once: the next call resolves with null.
  EXPECT_EQ(reply_of(f, kSitePage, "crash_precedente", "{}"),
            (Json{{"ok", true}, {"value", nullptr}}));
}

TEST(PageCall, TheArgumentsReachTheCommand) {
  testing::AppFixture f;
  const Json reply = reply_of(f, kSitePage, "set_unread", R"({"n": 7})");
  EXPECT_EQ(reply, (Json{{"ok", true}, {"value", nullptr}}));
  EXPECT_EQ(f.app->barra.unread.load(), 7u);
}

struct RejectedCase {
  const char* what;
  Caller caller;
  std::string command;
  std::string args_text;
  std::string named;  // the rejection text names it
};

void PrintTo(const RejectedCase& c, std::ostream* out) { *out << c.what; }

class RejectedPageCall : public ::testing::TestWithParam<RejectedCase> {};

TEST_P(RejectedPageCall, RepliesNotOkWithTheReasonAndHasNoEffect) {
  testing::AppFixture f;
  const auto& c = GetParam();
  const Json reply = reply_of(f, c.caller, c.command, c.args_text);
  EXPECT_EQ(reply.value("ok", true), false) << c.what;
  const auto error = reply.find("error");
  ASSERT_NE(error, reply.end()) << c.what;
  ASSERT_TRUE(error->is_string()) << c.what;
  EXPECT_NE(error->get<std::string>().find(c.named), std::string::npos) << *error;
  EXPECT_EQ(f.app->barra.unread.load(), 0u) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, RejectedPageCall,
    ::testing::Values(
        RejectedCase{"unknown command", kSitePage, "segna_tutto", "{}", "segna_tutto"},
        RejectedCase{"caller not granted", kLettore, "set_unread", R"({"n": 7})", "set_unread"},
        RejectedCase{"argument of the wrong type", kSitePage, "set_unread", R"({"n": "7"})", "`n`"},
        // Arguments that are not one JSON object reject the call.
        RejectedCase{"arguments cut short", kSitePage, "set_unread", R"({"n": 7)", "not an object"},
        RejectedCase{"arguments not JSON at all", kSitePage, "set_unread", "n=7", "not an object"},
        RejectedCase{"no arguments text", kSitePage, "set_unread", "", "not an object"},
        RejectedCase{"arguments an array", kSitePage, "set_unread", "[7]", "not an object"},
        // The envelope stays valid UTF-8 JSON whatever the name holds.
        RejectedCase{"name that is not UTF-8", kSitePage, "set_\xFF", "{}", "set_\xEF\xBF\xBD"}));

// Garbage is not "no arguments": a toggle like `schermo_intero` must not run on it.
TEST(PageCall, ArgumentsThatAreNotJsonRejectEvenACommandWithOptionalArguments) {
  testing::AppFixture f;
  ports::WindowSpec main_window;
  main_window.label = "main";
  ASSERT_TRUE(f.shell.windows.create(main_window));
  for (const char* garbage : {"{not json", "on=1", "null", "true"}) {
    EXPECT_EQ(reply_of(f, kSitePage, "schermo_intero", garbage).value("ok", true), false)
        << garbage;
  }
  EXPECT_FALSE(f.shell.windows.window("main")->fullscreen);
}

}  // namespace
}  // namespace ardesia
