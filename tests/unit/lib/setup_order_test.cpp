#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/labels.h"
#include "lib/setup.h"
#include "menu/tray_icon.h"
#include "unit/lib/app_fixture.h"

namespace ardesia {
namespace {

// What the rest of the desktop looked like when setup reached the taskbar.
struct Moment {
  std::string call;
  bool main_window = false;
  std::size_t navigations = 0;  // the launch link loads a page in the main window
  std::size_t shortcuts = 0;
  bool tray_icon = false;
};

// The taskbar step comes right after the main window: jump list first, then
// the toolbar; the launch link, the shortcuts and the tray icon come later.
TEST(SetupOrder, TaskbarStepFollowsTheMainWindow) {
  testing::AppFixture f;
  std::vector<Moment> moments;
  f.shell.taskbar.on_call = [&f, &moments](const std::string& call) {
    moments.push_back({call, f.shell.windows.exists(labels::kMain),
                       f.shell.webviews.navigations().size(), f.shell.shortcuts.attempted.size(),
                       f.shell.tray.icon(menu::kTrayId) != nullptr});
  };

  ASSERT_EQ(run_setup(*f.app, {"ardesia://classifiche/"}), "");

  ASSERT_EQ(moments.size(), 3u);
  EXPECT_EQ(moments[0].call, "jump list");
  EXPECT_EQ(moments[1].call, "attach");
  EXPECT_EQ(moments[2].call, "add");
  for (const Moment& moment : moments) {
    SCOPED_TRACE(moment.call);
    EXPECT_TRUE(moment.main_window);
    EXPECT_EQ(moment.navigations, 0u);
    EXPECT_EQ(moment.shortcuts, 0u);
    EXPECT_FALSE(moment.tray_icon);
  }
  // Each later step did run.
  EXPECT_FALSE(f.shell.webviews.navigations().empty());
  EXPECT_FALSE(f.shell.shortcuts.attempted.empty());
  EXPECT_NE(f.shell.tray.icon(menu::kTrayId), nullptr);
  // The music state now reaches the toolbar.
  EXPECT_TRUE(f.app->media.show_play_state);
}

}  // namespace
}  // namespace ardesia
