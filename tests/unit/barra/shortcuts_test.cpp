#include "barra/shortcuts.h"

#include <gtest/gtest.h>

#include "barra/shortcuts_syntax.h"
#include "fakes/fake_shell.h"
#include "lib/app.h"
#include "base/labels.h"

namespace ardesia::testing {
namespace {

using ports::KeyState;
using ports::PhysicalKey;

constexpr ports::Modifiers kCtrlAlt{.control = true, .alt = true};
constexpr ports::Shortcut kCtrlAltM{kCtrlAlt, PhysicalKey::KeyM};
constexpr ports::Shortcut kCtrlAltV{kCtrlAlt, PhysicalKey::KeyV};

constexpr const char* kToggle =
    "window.dispatchEvent(new CustomEvent('ar-desktop-media',{detail:'toggle'}))";
constexpr const char* kRestOn = "window.__arAppRest && window.__arAppRest(true)";
constexpr const char* kRestOff = "window.__arAppRest && window.__arAppRest(false)";

struct SyntaxCase {
  const char* text;
  std::optional<ports::Shortcut> parsed;
};

const SyntaxCase kSyntax[] = {
    {"ctrl+alt+KeyM", kCtrlAltM},
    {"ctrl+alt+KeyV", kCtrlAltV},
    {"alt+ctrl+KeyV", kCtrlAltV},
    {"KeyM", ports::Shortcut{{}, PhysicalKey::KeyM}},
    {"shift+super+KeyM", ports::Shortcut{{.shift = true, .super = true}, PhysicalKey::KeyM}},
    {"ctrl+alt+keym", std::nullopt},
    {"ctrl+alt+M", std::nullopt},
    {"ctrl+alt+KeyQ", std::nullopt},
    {"ctrl+ctrl+KeyM", std::nullopt},
    {"Ctrl+alt+KeyM", std::nullopt},
    {"ctrl+alt+", std::nullopt},
    {"ctrl+alt+KeyM+", std::nullopt},
    {"+KeyM", std::nullopt},
    {"ctrl++KeyM", std::nullopt},
    {"", std::nullopt},
};

TEST(ShortcutSyntax, ParsesModifiersThenOnePhysicalKey) {
  for (const auto& row : kSyntax) {
    EXPECT_EQ(barra::parse_shortcut(row.text), row.parsed) << row.text;
  }
}

class ShortcutsTest : public ::testing::Test {
 protected:
  ShortcutsTest() {
    Config config;
    config.site_origin = "https://ardesia.example";
    app = std::make_unique<App>(config, shell.ports());
  }

  void start() {
    barra::install_shortcut_handler(*app);
    barra::register_global_shortcuts(*app);
  }

  void open_main(bool visible) {
    ports::WindowSpec spec;
    spec.label = labels::kMain;
    spec.visible = visible;
    shell.windows.create(spec);
    shell.windows.clear_log();
  }

  FakeShell shell;
  std::unique_ptr<App> app;
};

TEST_F(ShortcutsTest, HandlerFirstThenBothShortcutsInOrder) {
  start();
  EXPECT_EQ(shell.shortcuts.handlers_installed, 1);
  EXPECT_EQ(shell.shortcuts.registered, (std::vector<ports::Shortcut>{kCtrlAltM, kCtrlAltV}));
}

TEST_F(ShortcutsTest, ARefusedShortcutDoesNotStopTheOther) {
  shell.shortcuts.held_elsewhere = {kCtrlAltM};
  open_main(false);
  start();
  EXPECT_EQ(shell.shortcuts.attempted, (std::vector<ports::Shortcut>{kCtrlAltM, kCtrlAltV}));
  EXPECT_EQ(shell.shortcuts.registered, std::vector<ports::Shortcut>{kCtrlAltV});
  EXPECT_TRUE(shell.shortcuts.deliver(kCtrlAltV, KeyState::Pressed));
  EXPECT_TRUE(shell.windows.window(labels::kMain)->visible);
}

enum class MainWindow { Absent, Visible, Hidden, QueryFails };

struct HandlerCase {
  const char* name;
  ports::Shortcut shortcut;
  KeyState state;
  MainWindow main;
  std::vector<std::string> window_log;
  std::vector<std::string> scripts;
};

const HandlerCase kHandler[] = {
    {"m_toggles_music", kCtrlAltM, KeyState::Pressed, MainWindow::Hidden, {}, {kToggle}},
    {"m_without_main_window", kCtrlAltM, KeyState::Pressed, MainWindow::Absent, {}, {}},
    {"m_release_ignored", kCtrlAltM, KeyState::Released, MainWindow::Visible, {}, {}},
    {"v_hides_visible_main",
     kCtrlAltV,
     KeyState::Pressed,
     MainWindow::Visible,
     {"hide:main"},
     {kRestOn}},
    {"v_brings_hidden_main_forward",
     kCtrlAltV,
     KeyState::Pressed,
     MainWindow::Hidden,
     {"unminimize:main", "show:main", "focus:main"},
     {kRestOff}},
    {"v_query_failure_brings_forward",
     kCtrlAltV,
     KeyState::Pressed,
     MainWindow::QueryFails,
     {"unminimize:main", "show:main", "focus:main"},
     {kRestOff}},
    {"v_without_main_window", kCtrlAltV, KeyState::Pressed, MainWindow::Absent, {}, {}},
    {"v_release_ignored", kCtrlAltV, KeyState::Released, MainWindow::Visible, {}, {}},
    {"extra_shift_is_not_the_shortcut",
     {{.control = true, .alt = true, .shift = true}, PhysicalKey::KeyM},
     KeyState::Pressed,
     MainWindow::Visible,
     {},
     {}},
    {"ctrl_alone_is_not_the_shortcut",
     {{.control = true}, PhysicalKey::KeyV},
     KeyState::Pressed,
     MainWindow::Visible,
     {},
     {}},
    {"alt_super_is_not_the_shortcut",
     {{.alt = true, .super = true}, PhysicalKey::KeyV},
     KeyState::Pressed,
     MainWindow::Visible,
     {},
     {}},
};

class HandlerTable : public ShortcutsTest, public ::testing::WithParamInterface<HandlerCase> {};

TEST_P(HandlerTable, ActsOnlyOnAPressOfAnExactCombination) {
  const auto& row = GetParam();
  if (row.main != MainWindow::Absent) open_main(row.main == MainWindow::Visible);
  shell.windows.fail_queries = row.main == MainWindow::QueryFails;

  barra::on_global_shortcut(*app, row.shortcut, row.state);

  EXPECT_EQ(shell.windows.log(), row.window_log);
  EXPECT_EQ(shell.webviews.scripts_in(labels::kMain), row.scripts);
}

INSTANTIATE_TEST_SUITE_P(Barra, HandlerTable, ::testing::ValuesIn(kHandler),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(ShortcutsTest, CtrlAltVTwiceHidesThenShows) {
  open_main(true);
  start();
  shell.windows.focus(labels::kMain);
  shell.shortcuts.deliver(kCtrlAltV, KeyState::Pressed);
  shell.shortcuts.deliver(kCtrlAltV, KeyState::Released);
  EXPECT_FALSE(shell.windows.window(labels::kMain)->visible);
  shell.shortcuts.deliver(kCtrlAltV, KeyState::Pressed);
  EXPECT_TRUE(shell.windows.window(labels::kMain)->visible);
  EXPECT_TRUE(shell.windows.window(labels::kMain)->focused);
}

TEST_F(ShortcutsTest, EachShortcutIsNamedForTheDesktopsSettings) {
  start();
  ASSERT_EQ(shell.shortcuts.names.size(), 2u);
  EXPECT_EQ(shell.shortcuts.names[0].id, "musica");
  EXPECT_EQ(shell.shortcuts.names[0].description,
            "Riproduci o metti in pausa la musica di Ardesia");
  EXPECT_EQ(shell.shortcuts.names[1].id, "finestra");
  EXPECT_EQ(shell.shortcuts.names[1].description, "Mostra o nascondi la finestra di Ardesia");
}

struct StatusCase {
  const char* name;
  ports::ShortcutRoute route;
  ports::ShortcutOutcome outcome;
  const char* reported_trigger;  // for "finestra", or null
  std::vector<ports::Shortcut> held_elsewhere;
  const char* text;
};

using ports::ShortcutOutcome;
using ports::ShortcutRoute;

const StatusCase kStatus[] = {
    {"grabs_held",
     ShortcutRoute::KeyGrabs,
     ShortcutOutcome::Bound,
     nullptr,
     {},
     "Ctrl+Alt+M: musica · Ctrl+Alt+V: finestra"},
    {"grab_taken",
     ShortcutRoute::KeyGrabs,
     ShortcutOutcome::Bound,
     nullptr,
     {kCtrlAltV},
     "Ctrl+Alt+V: già in uso da un altro programma"},
    {"no_way",
     ShortcutRoute::None,
     ShortcutOutcome::Failed,
     nullptr,
     {},
     "Scorciatoie globali non disponibili su questo desktop"},
    {"portal_waiting",
     ShortcutRoute::Portal,
     ShortcutOutcome::Waiting,
     nullptr,
     {},
     "Scorciatoie: in attesa della conferma del desktop"},
    // The member changed Ctrl+Alt+V in the desktop's settings; M has no trigger reported.
    {"portal_bound",
     ShortcutRoute::Portal,
     ShortcutOutcome::Bound,
     "Super+F9",
     {},
     "Ctrl+Alt+M: musica · Super+F9: finestra"},
    {"portal_denied",
     ShortcutRoute::Portal,
     ShortcutOutcome::Denied,
     nullptr,
     {},
     "Scorciatoie rifiutate dal desktop: si attivano dalle sue impostazioni"},
    {"portal_missing",
     ShortcutRoute::Portal,
     ShortcutOutcome::PortalMissing,
     nullptr,
     {},
     "Scorciatoie globali non disponibili: il desktop non ha il portale GlobalShortcuts"},
    {"session_closed",
     ShortcutRoute::Portal,
     ShortcutOutcome::SessionClosed,
     nullptr,
     {},
     "Scorciatoie chiuse dal desktop: tornano al prossimo avvio di Ardesia"},
    {"portal_error",
     ShortcutRoute::Portal,
     ShortcutOutcome::Failed,
     nullptr,
     {},
     "Scorciatoie non registrate: il desktop ha dato un errore"},
};

TEST_F(ShortcutsTest, StatusLineSaysWhereTheShortcutsStand) {
  for (const auto& row : kStatus) {
    SCOPED_TRACE(row.name);
    FakeShell fresh;
    App fresh_app(app->config, fresh.ports());
    fresh.shortcuts.reported = {row.route, row.outcome, {}};
    if (row.reported_trigger != nullptr) {
      fresh.shortcuts.reported.triggers["finestra"] = row.reported_trigger;
    }
    fresh.shortcuts.held_elsewhere = row.held_elsewhere;
    barra::register_global_shortcuts(fresh_app);
    EXPECT_EQ(barra::shortcuts_status_text(fresh_app), row.text);
  }
}

// With no tray the window is minimised, never withdrawn, and a desktop may
// still call it visible: the next press brings it back all the same.
TEST_F(ShortcutsTest, CtrlAltVWithoutATrayMinimisesThenBringsBack) {
  shell.tray.host = false;
  open_main(true);
  start();
  shell.shortcuts.deliver(kCtrlAltV, KeyState::Pressed);
  EXPECT_EQ(shell.windows.log(), std::vector<std::string>{"minimize:main"});
  EXPECT_TRUE(shell.windows.window(labels::kMain)->visible);
  shell.windows.clear_log();
  shell.shortcuts.deliver(kCtrlAltV, KeyState::Pressed);
  EXPECT_EQ(shell.windows.log(),
            (std::vector<std::string>{"unminimize:main", "show:main", "focus:main"}));
  EXPECT_EQ(shell.webviews.scripts_in(labels::kMain),
            (std::vector<std::string>{kRestOn, kRestOff}));
}

}  // namespace
}  // namespace ardesia::testing
