#include <gtest/gtest.h>

#include "lib/command_handlers.h"
#include "lib/setup.h"
#include "media/desktop_media_controls.h"
#include "media_fixture.h"

namespace ardesia::testing {
namespace {

constexpr const char* kToggle =
    "window.dispatchEvent(new CustomEvent('ar-desktop-media',{detail:'toggle'}))";

class DesktopMediaControlsTest : public MediaTest {
 protected:
  DesktopMediaControlsTest() {
    open_window(labels::kMain);
    media::setup_media_controls(app);
  }

  void report_playing(bool playing) {
    call(&commands::media_state, "media_state",
         Json{{"title", "Brano"},
              {"artist", "Autore"},
              {"playing", playing},
              {"artwork", "https://cdn.example/c.png"},
              {"duration", 200}});
    shell.ui.run_all();
  }
  std::size_t toggles() { return shell.webviews.scripts_in(labels::kMain).size(); }

  const ports::MediaControlRequests& desktop() const { return shell.media_controls.requests; }
};

TEST_F(DesktopMediaControlsTest, ChangesReachTheDesktopThroughTheUiThread) {
  ASSERT_TRUE(shell.media_controls.started);
  call(&commands::media_state, "media_state",
       Json{{"title", "Brano"},
            {"artist", "Autore"},
            {"playing", true},
            {"artwork", "https://cdn.example/c.png"},
            {"duration", 200}});
  EXPECT_TRUE(shell.media_controls.shown.empty());
  shell.ui.run_all();
  const std::vector<ports::MediaTrack> expected{
      {"Brano", "Autore", "https://cdn.example/c.png", true, 200.0}};
  EXPECT_EQ(shell.media_controls.shown, expected);
}

TEST_F(DesktopMediaControlsTest, PlayAndPauseToggleOnlyWhenTheSiteIsElsewhere) {
  struct Case {
    const char* name;
    bool site_playing;
    const std::function<void()> ports::MediaControlRequests::*request;
    std::size_t toggles;
  };
  const Case cases[] = {
      {"play-pause while playing", true, &ports::MediaControlRequests::play_pause, 1},
      {"play-pause while paused", false, &ports::MediaControlRequests::play_pause, 1},
      {"play while paused", false, &ports::MediaControlRequests::play, 1},
      {"play while playing", true, &ports::MediaControlRequests::play, 0},
      {"pause while playing", true, &ports::MediaControlRequests::pause, 1},
      {"pause while paused", false, &ports::MediaControlRequests::pause, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    report_playing(c.site_playing);
    shell.webviews.clear();
    (desktop().*c.request)();
    EXPECT_EQ(toggles(), c.toggles);
    if (c.toggles == 1) {
      EXPECT_EQ(shell.webviews.scripts_in(labels::kMain)[0], kToggle);
    }
  }
}

TEST_F(DesktopMediaControlsTest, RaiseBringsTheMainWindowForward) {
  shell.windows.hide(labels::kMain);
  desktop().raise();
  EXPECT_EQ(shell.windows.is_visible(labels::kMain), true);
  EXPECT_EQ(shell.windows.is_focused(labels::kMain), true);
}

TEST(DesktopMediaControlsSetup, TheSetupStepOffersTheControls) {
  AppFixture fixture;
  ASSERT_EQ(run_setup(*fixture.app, {}), "");
  EXPECT_TRUE(fixture.shell.media_controls.started);
}

}  // namespace
}  // namespace ardesia::testing
