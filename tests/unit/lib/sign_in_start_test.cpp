#include "lib/sign_in_start.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "lib/app.h"
#include "lib/setup.h"
#include "menu/tray_icon.h"
#include "unit/lib/app_fixture.h"

namespace ardesia::testing {
namespace {

using ports::StartupTaskState;

// The tray refresh is visible as the tooltip being rewritten.
struct SignInDesk {
  explicit SignInDesk(bool store_edition) {
    if (store_edition) shell.package_identity.name = "Ardesia_8wekyb3d8bbwe";
    shell.tray.create(menu::kTrayId, "prima del refresh", {});
  }
  bool tray_refreshed() const {
    return shell.tray.icon(menu::kTrayId)->tooltip == menu::tray_tooltip(0);
  }

  FakeShell shell;
  App app{test_config(), shell.ports()};
};

TEST(SignInStart, DirectDownloadQueryAsksTheAutostartEntry) {
  struct QueryCase {
    bool present;
    bool fail_query;
    bool enabled;
  };
  for (const auto& c : {QueryCase{true, false, true}, QueryCase{false, false, false},
                        QueryCase{true, true, false}}) {
    SignInDesk desk(false);
    desk.shell.autostart.present = c.present;
    desk.shell.autostart.fail_query = c.fail_query;
    EXPECT_EQ(sign_in_start_enabled(desk.app), c.enabled);
    EXPECT_TRUE(desk.shell.startup_task.calls().empty());
  }
}

TEST(SignInStart, DirectDownloadToggleSwitchesTheEntryOverThenRefreshesTheTray) {
  struct ToggleCase {
    const char* name;
    bool present;
    bool fail_query;
    bool fail_changes;
    std::vector<std::string> calls;
    bool present_after;
  };
  const std::vector<ToggleCase> cases = {
      {"on", true, false, false, {"query", "disable"}, false},
      {"off", false, false, false, {"query", "enable"}, true},
      {"unknown", true, true, false, {"query", "enable"}, true},
      {"change fails", true, false, true, {"query", "disable"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SignInDesk desk(false);
    desk.shell.autostart.present = c.present;
    desk.shell.autostart.fail_query = c.fail_query;
    desk.shell.autostart.fail_changes = c.fail_changes;
    toggle_sign_in_start(desk.app);
    EXPECT_EQ(desk.shell.autostart.calls, c.calls);
    EXPECT_EQ(desk.shell.autostart.present, c.present_after);
    EXPECT_TRUE(desk.tray_refreshed());
    EXPECT_EQ(desk.shell.ui.pending(), 0u);
  }
}

TEST(SignInStart, DirectDownloadToggleTwiceRestoresTheEntry) {
  SignInDesk desk(false);
  desk.shell.autostart.present = true;
  toggle_sign_in_start(desk.app);
  EXPECT_FALSE(sign_in_start_enabled(desk.app));
  toggle_sign_in_start(desk.app);
  EXPECT_TRUE(sign_in_start_enabled(desk.app));
}

TEST(SignInStart, StoreQueryReadsTheStartupTask) {
  struct QueryCase {
    std::optional<StartupTaskState> state;
    bool enabled;
  };
  const std::vector<QueryCase> cases = {
      {StartupTaskState::Enabled, true},           {StartupTaskState::EnabledByPolicy, true},
      {StartupTaskState::Disabled, false},         {StartupTaskState::DisabledByUser, false},
      {StartupTaskState::DisabledByPolicy, false}, {std::nullopt, false},
  };
  for (const auto& c : cases) {
    SignInDesk desk(true);
    desk.shell.startup_task.current = c.state;
    EXPECT_EQ(sign_in_start_enabled(desk.app), c.enabled);
    EXPECT_TRUE(desk.shell.autostart.calls.empty());
  }
}

TEST(SignInStart, StoreToggleFollowsTheTaskStateOnItsOwnThread) {
  struct ToggleCase {
    std::optional<StartupTaskState> before;
    std::vector<std::string> calls;
    std::optional<StartupTaskState> after;
    bool menu_on_after;
  };
  const std::vector<ToggleCase> cases = {
      {StartupTaskState::Enabled, {"state", "disable"}, StartupTaskState::Disabled, false},
      {StartupTaskState::EnabledByPolicy, {"state"}, StartupTaskState::EnabledByPolicy, true},
      {StartupTaskState::Disabled, {"state", "request_enable"}, StartupTaskState::Enabled, true},
      {StartupTaskState::DisabledByUser,
       {"state", "request_enable"},
       StartupTaskState::DisabledByUser,
       false},
      {StartupTaskState::DisabledByPolicy,
       {"state", "request_enable"},
       StartupTaskState::DisabledByPolicy,
       false},
      {std::nullopt, {"state"}, std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.calls.size());
    SignInDesk desk(true);
    desk.shell.startup_task.current = c.before;
    toggle_sign_in_start(desk.app);
    desk.app.sign_in_start.wait();
    EXPECT_EQ(desk.shell.startup_task.calls(), c.calls);
    EXPECT_EQ(desk.shell.startup_task.current, c.after);
    EXPECT_TRUE(desk.shell.autostart.calls.empty());
    // The refresh waits for the UI thread.
    EXPECT_FALSE(desk.tray_refreshed());
    EXPECT_EQ(desk.shell.ui.run_all(), 1);
    EXPECT_TRUE(desk.tray_refreshed());
    EXPECT_EQ(sign_in_start_enabled(desk.app), c.menu_on_after);
  }
}

TEST(SignInStart, StoreTogglesInQuickSuccessionAllFinish) {
  SignInDesk desk(true);
  desk.shell.startup_task.current = StartupTaskState::Enabled;
  for (int i = 0; i < 5; ++i) toggle_sign_in_start(desk.app);
  desk.app.sign_in_start.wait();
  EXPECT_EQ(desk.shell.ui.run_all(), 5);
}

TEST(SignInStart, HiddenStartNeedsTheExactArgumentAnywhere) {
  struct HiddenCase {
    std::vector<std::string> arguments;
    bool hidden;
  };
  const std::vector<HiddenCase> cases = {
      {{"/usr/bin/ardesia", "--nascosta"}, true},
      {{"/usr/bin/ardesia", "ardesia://quiz", "--nascosta"}, true},
      {{"/usr/bin/ardesia"}, false},
      {{"/usr/bin/ardesia", "--nascosta=1", "--NASCOSTA", "nascosta"}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(hidden_start(c.arguments), c.hidden);
}

}  // namespace
}  // namespace ardesia::testing
