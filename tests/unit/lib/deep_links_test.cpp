#include "lib/deep_links.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/app.h"
#include "base/labels.h"
#include "base/url.h"
#include "unit/lib/app_fixture.h"

namespace ardesia::testing {
namespace {

constexpr const char* kToggleScript =
    "window.dispatchEvent(new CustomEvent('ar-desktop-media',{detail:'toggle'}))";

// A fresh app on the fake desktop with its main window open.
struct Desk {
  Desk() {
    ports::WindowSpec main;
    main.label = labels::kMain;
    shell.windows.create(main);
    shell.windows.clear_log();
  }

  std::string site(const std::string& path) const { return app.config.site_origin + path; }

  std::vector<std::string> main_navigations() const {
    std::vector<std::string> urls;
    for (const auto& [label, url] : shell.webviews.navigations()) {
      if (label == labels::kMain) urls.push_back(url);
    }
    return urls;
  }

  long music_toggles() const {
    const auto scripts = shell.webviews.scripts_in(labels::kMain);
    return std::count(scripts.begin(), scripts.end(), kToggleScript);
  }

  // The mini player is built on the UI thread.
  bool mini_player_opened() {
    shell.ui.run_all();
    return shell.windows.exists(labels::kLettore);
  }

  FakeShell shell;
  App app{test_config(), shell.ports()};
};

class DeepLinkRoutes : public ::testing::Test, protected Desk {};

// What a link leads to: a site page, one of the two actions, or nothing.
struct LinkCase {
  std::string link;
  std::string page;  // site path navigated to; empty when none
  bool mini_player = false;
  bool music_toggle = false;
};

// A restart after an update keeps the launch's options, never its link: the
// link was carried out once already.
TEST(DeepLinks, ARestartKeepsTheOptionsButNotTheLink) {
  using Arguments = std::vector<std::string>;
  const std::vector<std::pair<Arguments, Arguments>> cases = {
      {{}, {}},
      {{"--nascosta"}, {"--nascosta"}},
      {{"ardesia://azione/musica"}, {}},
      {{"--nascosta", "ardesia://forum/x", "ardesia://quiz"}, {"--nascosta"}},
      {{"ardesia:/non-un-link", "--altro"}, {"ardesia:/non-un-link", "--altro"}},
  };
  for (const auto& [launch, restart] : cases) {
    EXPECT_EQ(restart_arguments(launch), restart) << ::testing::PrintToString(launch);
  }
}

TEST(DeepLinks, TheTableMapsLinksToPagesAndActions) {
  const std::vector<LinkCase> cases = {
      {"ardesia://", "/"},
      {"ardesia:///quiz///", "/quiz"},
      {"ardesia://notifications/", "/notifications"},
      {"ardesia://forum?pagina=2", "/forum?pagina=2"},
      {"ardesia://forum/x#risposta-3", "/forum/x#risposta-3"},
      {"ardesia://a%2Fb", "/a%2Fb"},                  // no decoding
      {"ardesia://AZIONE/musica", "/AZIONE/musica"},  // exact comparison
      {"ardesia://azione/lettore?x=1", "/azione/lettore?x=1"},
      {"ardesia://azione", "/azione"},
      {"ardesia://azione/lettore", "", true, false},
      {"ardesia://azione/lettore/", "", true, false},
      {"ardesia:////azione/musica//", "", false, true},
      {"ardesia://azione/musica", "", false, true},
      {"ARDESIA://quiz", ""},
      {"https://www.ardesia.example/quiz", ""},
      {" ardesia://quiz", ""},
      {"ardesia:/quiz", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    Desk desk;
    open_deep_link(desk.app, c.link);
    std::vector<std::string> expected_pages;
    if (!c.page.empty()) expected_pages.push_back(desk.site(c.page));
    EXPECT_EQ(desk.main_navigations(), expected_pages);
    EXPECT_EQ(desk.mini_player_opened(), c.mini_player);
    EXPECT_EQ(desk.music_toggles(), c.music_toggle ? 1 : 0);
  }
}

TEST_F(DeepLinkRoutes, OpeningAPageBringsTheMainWindowForward) {
  shell.windows.hide(labels::kMain);
  shell.windows.clear_log();
  open_deep_link(app, "ardesia://classifiche/");
  EXPECT_EQ(main_navigations(), std::vector<std::string>{site("/classifiche")});
  EXPECT_EQ(shell.windows.log(),
            (std::vector<std::string>{"unminimize:main", "show:main", "focus:main"}));
}

// Links come from any program on the machine. Whatever they carry, the main
// window may only ever load a page of the site origin, and no script but the
// window's own rest-mode switch may run.
TEST_F(DeepLinkRoutes, HostileLinksNeverLeaveTheSiteOrigin) {
  const std::vector<std::string> hostile = {
      "ardesia:////evil.example/x",
      "ardesia://\\\\evil.example",
      "ardesia://\\/evil.example",
      "ardesia://@evil.example",
      "ardesia://user:pass@evil.example/x",
      "ardesia://evil.example:443@www.ardesia.example",
      "ardesia://%2F%2Fevil.example",
      "ardesia://%2f%2fevil.example/%2e%2e",
      "ardesia://../../evil.example",
      "ardesia://..%2F..%2Fevil.example",
      "ardesia://javascript:alert(document.cookie)",
      "ardesia://javascript%3Aalert(1)",
      "ardesia://data:text/html,<script>alert(1)</script>",
      "ardesia://?//evil.example",
      "ardesia://#//evil.example",
      "ardesia://:8080/x",
      "ardesia://x\r\nLocation: https://evil.example",
      "ardesia://\t//evil.example",
      std::string("ardesia://\0//evil.example", 25),
      "ardesia://\x7f//evil.example",
      "ardesia://\xef\xbd\x85vil.example",  // full-width "e"
      "ardesia://" + std::string(200000, 'a'),
      "ardesia://" + std::string(5000, '/') + "evil.example",
  };
  const auto origin = parse_url(site("/"));
  ASSERT_TRUE(origin);
  for (const auto& link : hostile) {
    SCOPED_TRACE(link.substr(0, 80));
    shell.webviews.clear();
    open_deep_link(app, link);
    shell.ui.run_all();
    for (const auto& url : main_navigations()) {
      const auto parsed = parse_url(url);
      ASSERT_TRUE(parsed) << url.substr(0, 80);
      EXPECT_EQ(parsed->scheme, "https");
      EXPECT_EQ(parsed->host, origin->host);
      EXPECT_EQ(parsed->effective_port(), origin->effective_port());
      EXPECT_TRUE(parsed->userinfo.empty());
    }
    for (const auto& evaluation : shell.webviews.evaluations()) {
      EXPECT_EQ(evaluation.script, "window.__arAppRest && window.__arAppRest(false)");
    }
    EXPECT_TRUE(shell.opener.opened().empty());
    EXPECT_FALSE(shell.windows.exists(labels::kLettore));
  }
}

TEST_F(DeepLinkRoutes, TheArgumentScanFindsTheFirstLinkProgramPathIncluded) {
  struct ScanCase {
    std::vector<std::string> arguments;
    std::optional<std::size_t> link;
  };
  const std::vector<ScanCase> cases = {
      {{"/usr/bin/ardesia"}, std::nullopt},
      {{}, std::nullopt},
      {{"/usr/bin/ardesia", "--nascosta"}, std::nullopt},
      {{"/usr/bin/ardesia", "--nascosta", "ardesia://quiz", "ardesia://forum"}, 2},
      {{"ardesia://quiz", "ardesia://forum"}, 0},
      {{"/usr/bin/ardesia", "ARDESIA://quiz", "x ardesia://quiz", "ardesia://forum"}, 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(first_link_argument(c.arguments), c.link);
  }
}

TEST_F(DeepLinkRoutes, AFirstLaunchCarriesOutOnlyItsFirstLink) {
  open_launch_link(app, {"/usr/bin/ardesia", "--nascosta", "ardesia://quiz", "ardesia://forum"});
  shell.ui.run_all();
  EXPECT_EQ(main_navigations(), std::vector<std::string>{site("/quiz")});
}

TEST_F(DeepLinkRoutes, ASecondLaunchWithoutArgumentsOnlyBringsTheWindowForward) {
  listen_for_deep_links(app);
  on_second_launch(app, {"/usr/bin/ardesia"}, "/home/membro");
  shell.ui.run_all();
  EXPECT_EQ(shell.windows.log(),
            (std::vector<std::string>{"unminimize:main", "show:main", "focus:main"}));
  EXPECT_TRUE(main_navigations().empty());
}

// A lone link reaches both the deep-link event and the argument scan; it must
// be carried out once, whether or not the listener is already there.
TEST(DeepLinks, ALoneLinkOfASecondLaunchIsCarriedOutOnce) {
  for (const bool listening : {true, false}) {
    SCOPED_TRACE(listening ? "listening" : "before the listener");
    Desk desk;
    if (listening) listen_for_deep_links(desk.app);
    on_second_launch(desk.app, {"/usr/bin/ardesia", "ardesia://classifiche/"}, "/");
    on_second_launch(desk.app, {"/usr/bin/ardesia", "ardesia://azione/musica"}, "/");
    on_second_launch(desk.app, {"/usr/bin/ardesia", "ardesia://azione/lettore"}, "/");
    desk.shell.ui.run_all();
    EXPECT_EQ(desk.main_navigations(), std::vector<std::string>{desk.site("/classifiche")});
    EXPECT_EQ(desk.music_toggles(), 1);  // two would cancel out
    EXPECT_TRUE(desk.mini_player_opened());
  }
}

TEST_F(DeepLinkRoutes, ALoneLinkIsAnnouncedWhateverFollowsThePrefix) {
  listen_for_deep_links(app);
  // The engine reads a link of our scheme as all path, so a port that is no
  // number does not stop it being a URL; it is carried out once, as a site path.
  on_second_launch(app, {"/usr/bin/ardesia", "ardesia://x:y/z"}, "/");
  EXPECT_EQ(shell.ui.pending(), 1u);
  EXPECT_TRUE(main_navigations().empty());
  shell.ui.run_all();
  EXPECT_EQ(main_navigations(), std::vector<std::string>{site("/x:y/z")});
}

TEST_F(DeepLinkRoutes, ASecondLaunchWithSeveralArgumentsOpensItsFirstLink) {
  listen_for_deep_links(app);
  on_second_launch(app, {"/usr/bin/ardesia", "ardesia://quiz", "ardesia://forum"}, "/");
  EXPECT_EQ(shell.ui.pending(), 0u);  // the facility announces lone links only
  shell.ui.run_all();
  EXPECT_EQ(main_navigations(), std::vector<std::string>{site("/quiz")});
}

TEST_F(DeepLinkRoutes, TheWindowComesForwardBeforeTheLinkIsCarriedOut) {
  listen_for_deep_links(app);
  shell.windows.hide(labels::kMain);
  shell.windows.clear_log();
  on_second_launch(app, {"/usr/bin/ardesia", "ardesia://azione/lettore"}, "/");
  EXPECT_FALSE(shell.windows.exists(labels::kLettore));
  EXPECT_EQ(shell.windows.log(),
            (std::vector<std::string>{"unminimize:main", "show:main", "focus:main"}));
  EXPECT_TRUE(mini_player_opened());
}

TEST_F(DeepLinkRoutes, EventsFromTheFacilityAloneReachOpenDeepLink) {
  EXPECT_FALSE(emit_deep_link_event(app, R"(["ardesia://quiz"])"));  // nobody listens yet
  listen_for_deep_links(app);
  EXPECT_TRUE(emit_deep_link_event(app, R"(["ardesia://forum", "ardesia://quiz"])"));
  EXPECT_TRUE(main_navigations().empty());  // the listener runs on the UI thread
  shell.ui.run_all();
  EXPECT_EQ(main_navigations(), std::vector<std::string>{site("/forum")});
}

TEST_F(DeepLinkRoutes, TheListenerIgnoresPayloadsWithoutALink) {
  for (const char* payload :
       {"", "null", "{}", "[]", "[1, \"ardesia://quiz\"]", "[\"ardesia://quiz\"",
        "{\"0\": \"ardesia://quiz\"}", "[\"https://evil.example/\"]", "\"ardesia://quiz\""}) {
    SCOPED_TRACE(payload);
    on_deep_link_event(app, payload);
  }
  shell.ui.run_all();
  EXPECT_TRUE(main_navigations().empty());
  EXPECT_TRUE(shell.windows.log().empty());
}

TEST_F(DeepLinkRoutes, OnlyTheDirectDownloadEditionRegistersTheScheme) {
  register_link_scheme(app);
  EXPECT_EQ(shell.scheme_registration.registered, std::vector<std::string>{"ardesia"});

  FakeShell store;
  store.package_identity.name = "Ardesia_8wekyb3d8bbwe";
  App store_app(test_config(), store.ports());
  register_link_scheme(store_app);
  EXPECT_TRUE(store.scheme_registration.registered.empty());
}

}  // namespace
}  // namespace ardesia::testing
