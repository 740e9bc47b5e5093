#include <gtest/gtest.h>

#include "lib/navigation_policy.h"
#include "unit/lib/app_fixture.h"

namespace ardesia {
namespace {

struct NavigationCase {
  const char* url;
  bool allowed;
};

class NavigationPolicy : public ::testing::TestWithParam<NavigationCase> {};

TEST_P(NavigationPolicy, KeepsTheSiteInsideAndSendsTheRestOut) {
  testing::AppFixture f;
  const auto& c = GetParam();
  EXPECT_EQ(handle_main_navigation(*f.app, c.url), c.allowed) << c.url;
  // Refused navigations go to the default browser, whole.
  const auto opened = f.shell.opener.opened();
  if (c.allowed) {
    EXPECT_TRUE(opened.empty()) << c.url;
  } else {
    ASSERT_EQ(opened.size(), 1u) << c.url;
    EXPECT_EQ(opened[0], c.url);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, NavigationPolicy,
    ::testing::Values(
        NavigationCase{"ardesia-app://avvio/index.html?p=/x", true},
        NavigationCase{"https://avvio/anything", true},
        NavigationCase{"https://www.ardesia.example/forum/x", true},
        NavigationCase{"https://ardesia.example/", true},
        NavigationCase{"https://forum.ardesia.example/", true},
        NavigationCase{"https://WWW.ARDESIA.EXAMPLE/x", true},
        NavigationCase{"https://www.ardesia.example:8443/x", true},
        NavigationCase{"http://www.ardesia.example/x", false},
        NavigationCase{"https://www.ardesia.example.evil.com/", false},
        NavigationCase{"https://evilardesia.example/", false},
        NavigationCase{"https://www.ardesia.example@evil.com/", false},
        NavigationCase{"https://discord.com/oauth2/authorize?x=1", true},
        NavigationCase{"https://discord.com/login-x", true},
        NavigationCase{"https://canary.discord.com/api/oauth2/token", true},
        NavigationCase{"https://discord.com/channels/1", false},
        NavigationCase{"http://discord.com/oauth2/authorize", false},
        NavigationCase{"https://discord.com.evil.com/oauth2", false},
        NavigationCase{"blob:https://www.ardesia.example/1234", true},
        NavigationCase{"data:text/html,<h1>ciao</h1>", true},
        NavigationCase{"mailto:qualcuno@example.org", false},
        NavigationCase{"https://example.org/", false},
        NavigationCase{"javascript:alert(1)", false}));

}  // namespace
}  // namespace ardesia
