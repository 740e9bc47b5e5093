#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "lib/commands.h"
#include "lib/main_window.h"
#include "unit/lib/app_fixture.h"

namespace ardesia {
namespace {

using ::testing::ElementsAre;

const Caller kSite{"main", "https://www.ardesia.example/"};

struct MainWindowApp : testing::AppFixture {
  MainWindowApp() {
    shell.windows.create(main_window_spec(*app, "/forum/x", /*hidden=*/false));
    shell.windows.clear_log();
  }
  std::vector<std::string> main_scripts() const { return shell.webviews.scripts_in("main"); }
};

struct MainWindowFixture : ::testing::Test, MainWindowApp {};

TEST(MainWindowSpec, AttributesAndScripts) {
  testing::AppFixture f;
  const auto spec = main_window_spec(*f.app, "/forum/x", /*hidden=*/true);
  EXPECT_EQ(spec.label, "main");
  EXPECT_EQ(spec.url, "index.html?p=/forum/x");
  EXPECT_TRUE(spec.local);
  EXPECT_EQ(spec.title, "Ardesia");
  EXPECT_EQ(spec.inner_size, (ports::Size{1280, 820}));
  EXPECT_EQ(spec.min_inner_size, (ports::Size{900, 600}));
  EXPECT_EQ(spec.background, (ports::Rgba{14, 9, 6, 255}));
  EXPECT_FALSE(spec.visible);
  // Started hidden, it is still shown when it was left shown (or never saved).
  EXPECT_TRUE(spec.restore_visibility);
  ASSERT_EQ(spec.init_scripts.size(), 2u);
  EXPECT_EQ(spec.init_scripts[0], "/* bridge */");
  EXPECT_EQ(spec.init_scripts[1], globals_script(f.app->config));
  ASSERT_TRUE(spec.allow_navigation);
  EXPECT_FALSE(spec.allow_navigation("https://example.org/"));
  EXPECT_THAT(f.shell.opener.opened(), ElementsAre("https://example.org/"));
}

TEST(BrowserArguments, TheEnvironmentGetsExactlyTheProductsString) {
  // Given once for all windows; nothing is added to it.
  const std::string arguments = Config{}.browser_args;
  EXPECT_EQ(
      arguments,
      "--disable-features=msWebOOUI,msPdfOOUI,msSmartScreenProtection,AudioServiceOutOfProcess");
  EXPECT_EQ(arguments.size(), 87u);
}

TEST(MainWindowSpec, GlobalsNameTheSystemOfTheBuild) {
  // [system of the build, globals script]
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"linux", "window.__arDesktopVersion=\"0.5.5\";window.__arDesktopOs=\"linux\";"},
      {"windows", "window.__arDesktopVersion=\"0.5.5\";window.__arDesktopOs=\"windows\";"},
  };
  for (const auto& [os, script] : cases) {
    SCOPED_TRACE(os);
    Config config = testing::test_config();
    config.os_name = os;
    EXPECT_EQ(globals_script(config), script);
  }
}

TEST_F(MainWindowFixture, BringForwardUnminimizesShowsFocusesThenLeavesRest) {
  shell.windows.hide("main");
  shell.windows.clear_log();
  bring_main_forward(*app);
  EXPECT_THAT(shell.windows.log(), ElementsAre("unminimize:main", "show:main", "focus:main"));
  EXPECT_THAT(main_scripts(), ElementsAre("window.__arAppRest && window.__arAppRest(false)"));
}

TEST_F(MainWindowFixture, BringForwardMovesAWindowLeftOffScreenBack) {
  // The window was on a second screen, now unplugged: only the primary is left.
  shell.windows.window("main")->outer = {2500, 300, 1280, 820};
  bring_main_forward(*app);
  EXPECT_THAT(shell.windows.log(),
              ElementsAre("unminimize:main", "show:main", "move:main", "focus:main"));
  EXPECT_EQ(shell.windows.window("main")->outer, (ports::Rect{640, 220, 1280, 820}));
}

TEST_F(MainWindowFixture, CloseHidesIntoRestAndNoticeFlagFlipsOnce) {
  EXPECT_TRUE(on_window_event(*app, {"main", ports::WindowEventKind::CloseRequested}));
  EXPECT_FALSE(*shell.windows.is_visible("main"));
  EXPECT_THAT(main_scripts(), ElementsAre("window.__arAppRest && window.__arAppRest(true)"));
  EXPECT_TRUE(app->main_window.close_notice_shown.load());
  // Other windows' closes are theirs to take.
  EXPECT_FALSE(on_window_event(*app, {"lettore", ports::WindowEventKind::CloseRequested}));
}

// Without a tray host a hidden window could only come back by a new launch:
// it is minimised instead, and the notice says why, once per run.
TEST_F(MainWindowFixture, CloseWithoutATrayMinimisesAndExplainsOnce) {
  shell.tray.host = false;
  for (int close = 0; close < 2; ++close) {
    EXPECT_TRUE(on_window_event(*app, {"main", ports::WindowEventKind::CloseRequested}));
  }
  // The notice draws attention to the window, as any notice does.
  EXPECT_THAT(shell.windows.log(), ElementsAre("minimize:main", "attention:main", "minimize:main"));
  EXPECT_TRUE(*shell.windows.is_visible("main"));
  EXPECT_FALSE(main_in_view(*app));
  const auto shown = shell.notifications.shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].toast.title, "Ardesia è ancora aperta");
  EXPECT_NE(shown[0].toast.body.find("ridotta a icona"), std::string::npos);
  EXPECT_FALSE(app->main_window.close_notice_shown.load());

  // A second launch brings it forward; in view again, a tray that appeared
  // meanwhile takes the next close and gives its own notice.
  bring_main_forward(*app);
  EXPECT_TRUE(main_in_view(*app));
  shell.tray.host = true;
  shell.windows.clear_log();
  on_window_event(*app, {"main", ports::WindowEventKind::CloseRequested});
  EXPECT_THAT(shell.windows.log(), ElementsAre("hide:main", "attention:main"));
  ASSERT_EQ(shell.notifications.shown().size(), 2u);
  EXPECT_NE(shell.notifications.shown()[1].toast.body.find("orologio"), std::string::npos);
}

TEST_F(MainWindowFixture, FocusBackThroughTheDesktopCountsAsInView) {
  shell.tray.host = false;
  on_window_event(*app, {"main", ports::WindowEventKind::CloseRequested});
  EXPECT_FALSE(main_in_view(*app));
  on_window_event(*app, {"main", ports::WindowEventKind::FocusGained});
  EXPECT_TRUE(main_in_view(*app));
}

TEST_F(MainWindowFixture, FocusLeavesRestMode) {
  on_window_event(*app, {"main", ports::WindowEventKind::FocusGained});
  on_window_event(*app, {"main", ports::WindowEventKind::FocusLost});
  EXPECT_THAT(main_scripts(), ElementsAre("window.__arAppRest && window.__arAppRest(false)"));
}

TEST_F(MainWindowFixture, NavigatePutsASlashInFrontAndBringsForward) {
  navigate_main(*app, "forum");
  navigate_main(*app, "/classifiche/?pagina=2");
  navigate_main(*app, "/cerca?q=a|b");  // as a browser would take it
  const auto navigations = shell.webviews.navigations();
  ASSERT_EQ(navigations.size(), 3u);
  EXPECT_EQ(navigations[0].second, "https://www.ardesia.example/forum");
  EXPECT_EQ(navigations[1].second, "https://www.ardesia.example/classifiche/?pagina=2");
  EXPECT_EQ(navigations[2].second, "https://www.ardesia.example/cerca?q=a|b");
  EXPECT_EQ(shell.windows.log().back(), "focus:main");
}

TEST_F(MainWindowFixture, NavigateToStoreOpensTheStoreAndLeavesTheWindow) {
  navigate_main(*app, "store:");
  EXPECT_THAT(shell.opener.opened(), ElementsAre("ms-windows-store://pdp/?productid=9NXXXXXXXXXX"));
  EXPECT_TRUE(shell.webviews.navigations().empty());
  EXPECT_TRUE(shell.windows.log().empty());
}

TEST(MainWindowMissing, RoutinesOnlyTryTheScript) {
  testing::AppFixture f;
  bring_main_forward(*f.app);
  navigate_main(*f.app, "/x");
  EXPECT_TRUE(f.shell.webviews.navigations().empty());
  EXPECT_TRUE(f.shell.webviews.evaluations().empty());  // no window, nothing evaluated
}

struct FullScreenCase {
  std::optional<bool> start;  // nullopt: the state cannot be read
  Json on;
  std::vector<std::string> expected;
};

class SchermoIntero : public ::testing::TestWithParam<FullScreenCase> {};

TEST_P(SchermoIntero, TargetsTheMainWindow) {
  MainWindowApp f;
  const auto& c = GetParam();
  f.shell.windows.window("main")->fullscreen = c.start.value_or(false);
  f.shell.windows.fail_queries = !c.start.has_value();
  Json args = Json::object();
  if (!c.on.is_discarded()) args["on"] = c.on;
  dispatch_command(*f.app, kSite, "schermo_intero", args);
  EXPECT_EQ(f.shell.windows.log(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SchermoIntero,
    ::testing::Values(FullScreenCase{false, true, {"fullscreen-on:main"}},
                      FullScreenCase{true, true, {}},
                      FullScreenCase{true, false, {"fullscreen-off:main"}},
                      FullScreenCase{false, nullptr, {"fullscreen-on:main"}},
                      FullScreenCase{true, nullptr, {"fullscreen-off:main"}},
                      FullScreenCase{false, Json(Json::value_t::discarded), {"fullscreen-on:main"}},
                      FullScreenCase{std::nullopt, false, {}},
                      FullScreenCase{std::nullopt, nullptr, {"fullscreen-on:main"}},
                      FullScreenCase{std::nullopt, true, {"fullscreen-on:main"}}));

TEST(SchermoInteroToggle, TwiceReturnsToTheFirstState) {
  MainWindowApp f;
  dispatch_command(*f.app, kSite, "schermo_intero", {{"on", nullptr}});
  dispatch_command(*f.app, kSite, "schermo_intero", {{"on", nullptr}});
  EXPECT_FALSE(*f.shell.windows.is_fullscreen("main"));
}

struct ExternalCase {
  const char* url;
  const char* opened;  // nullptr: nothing is opened
};

class OpenExternal : public ::testing::TestWithParam<ExternalCase> {};

TEST_P(OpenExternal, OnlyWebMailAndPhoneAddressesReachTheDesktop) {
  testing::AppFixture f;
  const auto outcome = dispatch_command(*f.app, kSite, "open_external", {{"url", GetParam().url}});
  EXPECT_EQ(outcome.kind, CommandOutcome::Kind::Resolved);
  const auto opened = f.shell.opener.opened();
  if (GetParam().opened == nullptr) {
    EXPECT_TRUE(opened.empty()) << GetParam().url;
  } else {
    EXPECT_THAT(opened, ElementsAre(GetParam().opened));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, OpenExternal,
    ::testing::Values(
        ExternalCase{"https://example.org/a", "https://example.org/a"},
        ExternalCase{"HTTP://Example.ORG", "http://example.org/"},
        ExternalCase{"https://example.org/a/../b", "https://example.org/b"},
        ExternalCase{"ftp://example.org/f", nullptr},
        // The engine opens no unknown scheme: mail and phone links come here.
        ExternalCase{"mailto:info@example.org?subject=Ciao",
                     "mailto:info@example.org?subject=Ciao"},
        ExternalCase{"TEL:+39061234567", "tel:+39061234567"},
        ExternalCase{"skype:utente?call", nullptr}, ExternalCase{"javascript:alert(1)", nullptr},
        ExternalCase{"file:///etc/passwd", nullptr}, ExternalCase{"not a url", nullptr},
        ExternalCase{"", nullptr},
        // Read as the engine reads it, which takes a space in a host.
        ExternalCase{"https://exa mple.org/", "https://exa%20mple.org/"},
        // What browsers leave unencoded in an href is taken and encoded.
        ExternalCase{"https://fonts.example/css?family=Roboto|Open+Sans",
                     "https://fonts.example/css?family=Roboto%7COpen+Sans"},
        ExternalCase{"https://example.org/x?f={a}^`", "https://example.org/x?f=%7Ba%7D%5E%60"},
        ExternalCase{"https://example.org/utente/Niccol\xC3\xB2",
                     "https://example.org/utente/Niccol%C3%B2"},
        // A backslash is a slash to a browser: never read another way.
        ExternalCase{"https://example.org\\@evil.example/", "https://example.org/@evil.example/"},
        ExternalCase{"https://example.org/a%zz#b#c|", "https://example.org/a%25zz#b%23c%7C"}));

}  // namespace
}  // namespace ardesia
