#include <gtest/gtest.h>

#include "lib/navigation_policy.h"
#include "unit/lib/app_fixture.h"

namespace ardesia {
namespace {

enum class Outcome { Inside, ToBrowser, Dropped };

struct NavigationCase {
  const char* url;
  Outcome outcome;
};

// Refused web, mail and phone links go to the desktop's handlers, whole;
// other schemes nowhere.
void expect_handed_to_desktop_as_told(testing::AppFixture& f, const NavigationCase& c) {
  const auto opened = f.shell.opener.opened();
  if (c.outcome == Outcome::ToBrowser) {
    ASSERT_EQ(opened.size(), 1u) << c.url;
    EXPECT_EQ(opened[0], c.url);
  } else {
    EXPECT_TRUE(opened.empty()) << c.url;
  }
}

class NavigationPolicy : public ::testing::TestWithParam<NavigationCase> {};

TEST_P(NavigationPolicy, KeepsTheSiteInsideAndSendsTheRestOut) {
  testing::AppFixture f;
  const auto& c = GetParam();
  EXPECT_EQ(handle_main_navigation(*f.app, c.url), c.outcome == Outcome::Inside) << c.url;
  expect_handed_to_desktop_as_told(f, c);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NavigationPolicy,
    ::testing::Values(
        NavigationCase{"ardesia-app://avvio/index.html?p=/x", Outcome::Inside},
        // The embedded pages' host under a web scheme is a name the local network resolves.
        NavigationCase{"http://avvio/index.html", Outcome::ToBrowser},
        NavigationCase{"https://avvio/anything", Outcome::ToBrowser},
        NavigationCase{"ardesia-app://altro/index.html", Outcome::Dropped},
        NavigationCase{"https://www.ardesia.example/forum/x", Outcome::Inside},
        NavigationCase{"https://ardesia.example/", Outcome::Inside},
        NavigationCase{"https://forum.ardesia.example/", Outcome::Inside},
        NavigationCase{"https://WWW.ARDESIA.EXAMPLE/x", Outcome::Inside},
        NavigationCase{"https://www.ardesia.example:8443/x", Outcome::Inside},
        NavigationCase{"http://www.ardesia.example/x", Outcome::ToBrowser},
        NavigationCase{"https://www.ardesia.example.evil.com/", Outcome::ToBrowser},
        NavigationCase{"https://evilardesia.example/", Outcome::ToBrowser},
        NavigationCase{"https://www.ardesia.example@evil.com/", Outcome::ToBrowser},
        NavigationCase{"https://evil.com\\@www.ardesia.example/", Outcome::ToBrowser},
        NavigationCase{"https://www.ardesia.example\\@evil.com/", Outcome::Inside},
        NavigationCase{"https://ardesia.example%2Eevil.com/", Outcome::ToBrowser},
        NavigationCase{"https://ardesia.exam\tple/x", Outcome::Inside},
        NavigationCase{"https:ardesia.example/x", Outcome::Inside},
        // Hosts that need IDNA are not ours; the desktop's browser reads them.
        NavigationCase{"https://xn--ardesia-9za.example/", Outcome::ToBrowser},
        NavigationCase{"https://ardesia\357\274\216example/", Outcome::ToBrowser},
        NavigationCase{"https://discord.com/oauth2/authorize?x=1", Outcome::Inside},
        NavigationCase{"https://discord.com/login-x", Outcome::Inside},
        NavigationCase{"https://canary.discord.com/api/oauth2/token", Outcome::Inside},
        NavigationCase{"https://discord.com/channels/1", Outcome::ToBrowser},
        NavigationCase{"https://discord.com/%6Fauth2/authorize", Outcome::Inside},
        NavigationCase{"https://discord.com/login/../channels/1", Outcome::ToBrowser},
        NavigationCase{"http://discord.com/oauth2/authorize", Outcome::ToBrowser},
        NavigationCase{"https://discord.com.evil.com/oauth2", Outcome::ToBrowser},
        NavigationCase{"blob:https://www.ardesia.example/1234", Outcome::Inside},
        NavigationCase{"data:text/html,<h1>ciao</h1>", Outcome::Inside},
        NavigationCase{"mailto:qualcuno@example.org", Outcome::ToBrowser},
        NavigationCase{"https://example.org/", Outcome::ToBrowser},
        NavigationCase{"tel:+390612345678", Outcome::ToBrowser},
        NavigationCase{"javascript:alert(1)", Outcome::Dropped},
        NavigationCase{"file:///etc/passwd", Outcome::Dropped},
        NavigationCase{"smb://server/condivisa/x.desktop", Outcome::Dropped},
        NavigationCase{"steam://run/1", Outcome::Dropped},
        // Only web URLs have a host: these do not name the embedded pages' one.
        NavigationCase{"steam://avvio/run", Outcome::Dropped},
        NavigationCase{"ardesia://avvio/x", Outcome::Dropped}));

class LocalWindowPolicy : public ::testing::TestWithParam<NavigationCase> {};

// The mini player and the quick menu show their embedded page, and the retry
// page after lost renderers; nothing else loads there.
TEST_P(LocalWindowPolicy, KeepsTheEmbeddedPagesAndSendsTheRestOut) {
  testing::AppFixture f;
  const auto& c = GetParam();
  EXPECT_EQ(handle_local_window_navigation(*f.app, c.url), c.outcome == Outcome::Inside) << c.url;
  expect_handed_to_desktop_as_told(f, c);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LocalWindowPolicy,
    ::testing::Values(NavigationCase{"ardesia-app://avvio/lettore.html", Outcome::Inside},
                      NavigationCase{"ardesia-app://avvio/menu.html", Outcome::Inside},
                      NavigationCase{"data:text/html;charset=utf-8,%3Cp%3E", Outcome::Inside},
                      NavigationCase{"ardesia-app://altro/menu.html", Outcome::Dropped},
                      NavigationCase{"https://www.ardesia.example/forum/x", Outcome::ToBrowser},
                      NavigationCase{"https://discord.com/login", Outcome::ToBrowser},
                      NavigationCase{"mailto:info@example.org", Outcome::ToBrowser},
                      NavigationCase{"blob:https://www.ardesia.example/1", Outcome::Dropped},
                      NavigationCase{"file:///etc/passwd", Outcome::Dropped}));

}  // namespace
}  // namespace ardesia
