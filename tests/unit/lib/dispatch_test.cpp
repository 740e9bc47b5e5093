#include <gtest/gtest.h>

#include "lib/commands.h"
#include "unit/lib/app_fixture.h"

namespace ardesia {
namespace {

using Kind = CommandOutcome::Kind;

const Caller kSitePage{"main", "https://www.ardesia.example/forum/x"};
const Caller kLocalMain{"main", "ardesia-app://avvio/index.html?p=/x"};
const Caller kLettore{"lettore", "ardesia-app://avvio/lettore.html"};
const Caller kMenu{"menu", "ardesia-app://avvio/menu.html"};

struct CallerCase {
  const char* what;
  Caller caller;
  const char* command;
  Kind expected;
};

class CallerCheck : public ::testing::TestWithParam<CallerCase> {};

TEST_P(CallerCheck, OnlyTheGrantedWindowAndOriginReachTheCommand) {
  testing::AppFixture f;
  const auto& c = GetParam();
  const auto outcome = dispatch_command(*f.app, c.caller, c.command, Json::object());
  EXPECT_EQ(outcome.kind, c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CallerCheck,
    ::testing::Values(
        CallerCase{"site page", kSitePage, "crash_precedente", Kind::Resolved},
        CallerCase{"start page", kLocalMain, "crash_precedente", Kind::Resolved},
        CallerCase{"bare site domain",
                   {"main", "https://ardesia.example/"},
                   "crash_precedente",
                   Kind::Resolved},
        CallerCase{"other sub-domain",
                   {"main", "https://forum.ardesia.example/"},
                   "crash_precedente",
                   Kind::Refused},
        CallerCase{"look-alike host",
                   {"main", "https://www.ardesia.example.evil.com/"},
                   "crash_precedente",
                   Kind::Refused},
        CallerCase{"userinfo trick",
                   {"main", "https://www.ardesia.example@evil.com/"},
                   "crash_precedente",
                   Kind::Refused},
        CallerCase{"encoded dot",
                   {"main", "https://www.ardesia.example%2Eevil.com/"},
                   "crash_precedente",
                   Kind::Refused},
        CallerCase{"default port",
                   {"main", "https://www.ardesia.example:443/x"},
                   "crash_precedente",
                   Kind::Resolved},
        CallerCase{"local page, other host",
                   {"main", "ardesia-app://evil/index.html"},
                   "crash_precedente",
                   Kind::Refused},
        CallerCase{"plain http",
                   {"main", "http://www.ardesia.example/"},
                   "crash_precedente",
                   Kind::Refused},
        CallerCase{"other port",
                   {"main", "https://www.ardesia.example:8443/"},
                   "crash_precedente",
                   Kind::Refused},
        CallerCase{"upper-case host",
                   {"main", "https://WWW.Ardesia.Example/x"},
                   "crash_precedente",
                   Kind::Resolved},
        CallerCase{"discord page in main",
                   {"main", "https://discord.com/oauth2/authorize"},
                   "notify",
                   Kind::Refused},
        CallerCase{"lettore command from main", kSitePage, "media_stato", Kind::Refused},
        CallerCase{"main command from lettore", kLettore, "set_unread", Kind::Refused},
        CallerCase{"lettore showing a remote page",
                   {"lettore", "https://www.ardesia.example/"},
                   "media_toggle",
                   Kind::Refused},
        CallerCase{"menu command from lettore", kLettore, "menu_chiudi", Kind::Refused},
        CallerCase{"menu", kMenu, "menu_chiudi", Kind::Resolved},
        CallerCase{
            "unparsable page address", {"main", "not a url"}, "crash_precedente", Kind::Refused},
        CallerCase{"unknown window",
                   {"other", "ardesia-app://avvio/index.html"},
                   "crash_precedente",
                   Kind::Refused}));

struct AdmissionCase {
  const char* what;
  Caller caller;
  bool admitted;
};

void PrintTo(const AdmissionCase& c, std::ostream* out) { *out << c.what; }

class PageAdmission : public ::testing::TestWithParam<AdmissionCase> {};

// The window-wide form of the caller check: a page is admitted exactly where
// some command of its window would take its calls.
TEST_P(PageAdmission, FollowsTheCallerClassesOfTheWindow) {
  const auto& c = GetParam();
  EXPECT_EQ(page_admitted(testing::test_config(), c.caller), c.admitted);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PageAdmission,
    ::testing::Values(
        AdmissionCase{"site page in main", kSitePage, true},
        AdmissionCase{"start page in main", kLocalMain, true},
        AdmissionCase{"mini player page", kLettore, true},
        AdmissionCase{"quick menu page", kMenu, true},
        AdmissionCase{
            "site page in the mini player", {"lettore", "https://www.ardesia.example/"}, false},
        AdmissionCase{
            "site page in the quick menu", {"menu", "https://www.ardesia.example/"}, false},
        AdmissionCase{"other origin in main", {"main", "https://discord.com/"}, false},
        AdmissionCase{"plain http in main", {"main", "http://www.ardesia.example/"}, false},
        AdmissionCase{
            "local page of another host", {"lettore", "ardesia-app://evil/lettore.html"}, false},
        AdmissionCase{"a frame's blank document", {"main", "about:blank"}, false},
        AdmissionCase{"no address", {"main", ""}, false},
        AdmissionCase{"unknown window", {"other", "ardesia-app://avvio/index.html"}, false}));

TEST(Dispatch, UnknownNamesAreNotFoundWithoutEffect) {
  testing::AppFixture f;
  for (const char* name : {"Notify", "notify ", "media-state", "", "NOTIFY"}) {
    const auto outcome = dispatch_command(*f.app, kSitePage, name, Json::object());
    EXPECT_EQ(outcome.kind, Kind::NotFound) << name;
  }
  EXPECT_TRUE(f.shell.windows.log().empty());
}

// A caller no command admits gets the same refusal whatever the name, so it
// cannot tell the table's names from others.
TEST(Dispatch, ForeignCallersLearnNothingOfTheNames) {
  testing::AppFixture f;
  for (const Caller& foreign :
       {Caller{"main", "https://evil.example/"}, Caller{"lettore", "https://www.ardesia.example/"},
        Caller{"other", "ardesia-app://avvio/index.html"}}) {
    const auto unknown = dispatch_command(*f.app, foreign, "nessuno", Json::object());
    const auto known = dispatch_command(*f.app, foreign, "notify", Json::object());
    EXPECT_EQ(unknown.kind, Kind::Refused) << foreign.page_url;
    EXPECT_EQ(unknown.message, known.message) << foreign.page_url;
  }
}

struct ArgumentCase {
  const char* command;
  Json args;
  Kind expected;
  const char* bad_key;  // named in the rejection
};

class ArgumentReading : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(ArgumentReading, TypedArgumentsInTableOrder) {
  testing::AppFixture f;
  const auto& c = GetParam();
  const auto outcome = dispatch_command(*f.app, kSitePage, c.command, c.args);
  EXPECT_EQ(outcome.kind, c.expected) << c.args.dump();
  if (c.expected == Kind::BadArgument) {
    EXPECT_NE(outcome.message.find(c.command), std::string::npos) << outcome.message;
    EXPECT_NE(outcome.message.find(std::string("`") + c.bad_key + "`"), std::string::npos)
        << outcome.message;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ArgumentReading,
    ::testing::Values(
        ArgumentCase{"set_unread", {{"n", -1}}, Kind::BadArgument, "n"},
        ArgumentCase{"set_unread", {{"n", 2.5}}, Kind::BadArgument, "n"},
        ArgumentCase{"set_unread", {{"n", "3"}}, Kind::BadArgument, "n"},
        ArgumentCase{"set_unread", {{"n", nullptr}}, Kind::BadArgument, "n"},
        ArgumentCase{"set_unread", {{"n", 4294967296ULL}}, Kind::BadArgument, "n"},
        ArgumentCase{"set_unread", {{"n", 4294967295ULL}}, Kind::Resolved, ""},
        ArgumentCase{"media_state",
                     {{"title", "t"}, {"artist", "a"}, {"artwork", ""}},
                     Kind::BadArgument,
                     "playing"},
        ArgumentCase{"media_state",
                     {{"title", "t"}, {"artist", "a"}, {"playing", 1}, {"artwork", ""}},
                     Kind::BadArgument,
                     "playing"},
        // The first bad argument in table order is the one named.
        ArgumentCase{"media_state", {{"artist", 5}, {"playing", "x"}}, Kind::BadArgument, "title"},
        ArgumentCase{"media_state",
                     {{"title", "t"}, {"artist", "a"}, {"playing", false}, {"artwork", ""}},
                     Kind::Resolved,
                     ""},
        ArgumentCase{"notify", {{"title", "t"}, {"body", "b"}, {"path", "/"}}, Kind::Resolved, ""},
        ArgumentCase{"notify", {{"title", "t"}, {"body", "b"}}, Kind::BadArgument, "path"},
        ArgumentCase{"notify",
                     {{"title", "t"}, {"body", "b"}, {"path", "/"}, {"kind", 3}},
                     Kind::BadArgument,
                     "kind"},
        ArgumentCase{"schermo_intero", {{"on", nullptr}}, Kind::Resolved, ""},
        ArgumentCase{"schermo_intero", Json::object(), Kind::Resolved, ""},
        ArgumentCase{"schermo_intero", {{"on", "yes"}}, Kind::BadArgument, "on"},
        ArgumentCase{"open_external", Json::object(), Kind::BadArgument, "url"},
        ArgumentCase{"set_activity", {{"title", "t"}}, Kind::BadArgument, "path"}));

// Arguments are one JSON object; anything else is a bad call, even for a
// command whose arguments are all optional.
TEST(Dispatch, ArgumentsThatAreNotAnObjectAreABadCall) {
  testing::AppFixture f;
  for (const Json& args :
       {Json::array({1}), Json(nullptr), Json(true), Json("{}"), Json(Json::value_t::discarded)}) {
    EXPECT_EQ(dispatch_command(*f.app, kSitePage, "schermo_intero", args).kind, Kind::BadArgument)
        << args.dump();
  }
}

// A load the app starts (toast click, link, quick menu) is pending until it
// commits: the document still running is refused, whatever its address.
TEST(Dispatch, CallsWaitForALoadTheAppStartedToCommit) {
  testing::AppFixture f;
  ports::WindowSpec main_window;
  main_window.label = "main";
  ASSERT_TRUE(f.shell.windows.create(main_window));
  const Caller old_page{"main", "https://www.ardesia.example/vecchia"};
  const Caller new_page{"main", "https://www.ardesia.example/nuova"};
  f.app->top_documents.load_ended("main", old_page.page_url);
  EXPECT_EQ(dispatch_command(*f.app, old_page, "set_unread", {{"n", 1}}).kind, Kind::Resolved);

  ASSERT_TRUE(load_in_window(*f.app, "main", new_page.page_url));
  EXPECT_EQ(dispatch_command(*f.app, old_page, "set_unread", {{"n", 2}}).kind, Kind::Refused);
  EXPECT_EQ(f.app->barra.unread.load(), 1u);
  // The new document has committed and calls: the load is over for everyone.
  EXPECT_EQ(dispatch_command(*f.app, new_page, "set_unread", {{"n", 3}}).kind, Kind::Resolved);
  EXPECT_EQ(dispatch_command(*f.app, old_page, "set_unread", {{"n", 4}}).kind, Kind::Resolved);

  // A load that ends without replacing the document (the member answered
  // "stay", it failed, it was stopped): the page that stays calls again.
  ASSERT_TRUE(load_in_window(*f.app, "main", new_page.page_url));
  EXPECT_EQ(dispatch_command(*f.app, old_page, "set_unread", {{"n", 5}}).kind, Kind::Refused);
  f.app->top_documents.load_ended("main", old_page.page_url);
  EXPECT_EQ(dispatch_command(*f.app, old_page, "set_unread", {{"n", 6}}).kind, Kind::Resolved);
  EXPECT_EQ(f.app->barra.unread.load(), 6u);
  // Other windows are not held up.
  ASSERT_TRUE(load_in_window(*f.app, "main", new_page.page_url));
  EXPECT_EQ(dispatch_command(*f.app, kLettore, "media_stato", Json::object()).kind, Kind::Resolved);
}

// A load of the address the window shows (the quick menu's home while home
// is shown, a toast for the page open): the new document's first reports
// come before the load's end and must not be lost; the address cannot tell
// the two documents apart, and both are that page.
TEST(Dispatch, ALoadOfTheShownAddressHoldsNothingBack) {
  testing::AppFixture f;
  ports::WindowSpec main_window;
  main_window.label = "main";
  ASSERT_TRUE(f.shell.windows.create(main_window));
  const Caller home{"main", "https://www.ardesia.example/?app=desktop"};
  f.app->top_documents.load_ended("main", home.page_url);
  for (const char* written : {"https://www.ardesia.example/?app=desktop",
                              "HTTPS://www.ardesia.example:443/?app=desktop"}) {
    ASSERT_TRUE(load_in_window(*f.app, "main", written));
    EXPECT_EQ(dispatch_command(*f.app, home, "set_activity", {{"title", "T"}, {"path", "/"}}).kind,
              Kind::Resolved)
        << written;
  }
}

TEST(Dispatch, RejectedSetActivityLeavesNoTrace) {
  testing::AppFixture f;
  dispatch_command(*f.app, kSitePage, "set_activity", {{"title", 1}, {"path", "/forum/x"}});
  EXPECT_FALSE(std::filesystem::exists(*f.shell.paths.app_data_dir() / "ultima-pagina.txt"));
}

}  // namespace
}  // namespace ardesia
