#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "base/path_text.h"
#include "desktop/desktop.h"
#include "fakes/fake_clock.h"
#include "windows/process_app_id.h"

namespace ardesia::desktop {
namespace {

// Keeps what is posted; making the desktop posts nothing.
class KeptTasks final : public ports::UiThread {
 public:
  void post(std::function<void()> task) override { tasks.push_back(std::move(task)); }
  std::vector<std::function<void()>> tasks;
};

TEST(WindowsDesktop, GivesEveryPortTheApplicationTakesFromTheSystem) {
  const Config config;
  KeptTasks ui;
  const testing::FakeClock clock;
  const Desktop desktop = make_desktop(config, ui, clock);
  EXPECT_NE(desktop.paths, nullptr);
  EXPECT_NE(desktop.shortcuts, nullptr);
  EXPECT_NE(desktop.installer, nullptr);
  EXPECT_NE(desktop.package_identity, nullptr);
  EXPECT_NE(desktop.store_updates, nullptr);
  EXPECT_NE(desktop.taskbar, nullptr);
  EXPECT_NE(desktop.desktop_query, nullptr);
  EXPECT_NE(desktop.notifications, nullptr);
  EXPECT_NE(desktop.autostart, nullptr);
  EXPECT_NE(desktop.startup_task, nullptr);
  EXPECT_NE(desktop.scheme_registration, nullptr);
  EXPECT_NE(make_discord_transport(), nullptr);
  EXPECT_TRUE(ui.tasks.empty());

  const auto app_data = desktop.paths->app_data_dir();
  ASSERT_TRUE(app_data.has_value());
  EXPECT_EQ(app_data->filename(), path_from_utf8(config.identifier));
}

TEST(WindowsDesktop, TheDirectDownloadEditionNamesItselfToTheShell) {
  Config config;
  config.identifier = "it.ardesia.desktop.prova";
  KeptTasks ui;
  const testing::FakeClock clock;
  const Desktop desktop = make_desktop(config, ui, clock);
  ASSERT_FALSE(desktop.package_identity->family_name().has_value());

  const auto read = testing::process_app_id();
  if (read.result == E_NOTIMPL) GTEST_SKIP() << "Wine cannot tell the id back";
  ASSERT_TRUE(SUCCEEDED(read.result));
  EXPECT_EQ(read.id, L"it.ardesia.desktop.prova");
}

}  // namespace
}  // namespace ardesia::desktop
