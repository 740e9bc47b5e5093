#include <gtest/gtest.h>

#include <limits>
#include <utility>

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
            {"volume", 0.6},
            {"seek", 0.25},
            {"duration", 200}});
  EXPECT_TRUE(shell.media_controls.shown.empty());
  shell.ui.run_all();
  const std::vector<ports::MediaTrack> expected{
      {"Brano", "Autore", "https://cdn.example/c.png", true, 200.0, 50.0, 0.6}};
  EXPECT_EQ(shell.media_controls.shown, expected);
}

TEST_F(DesktopMediaControlsTest, PositionIsTheReportedFractionOfAKnownLength) {
  struct Case {
    Json seek;
    Json duration;
    double position;
  };
  const Case cases[] = {
      {0.5, 300, 150.0},   {1.7, 300, 300.0},   {0.5, -4, 0.0},
      {nullptr, 300, 0.0}, {0.5, nullptr, 0.0},
  };
  for (const auto& c : cases) {
    Json args{{"title", "Brano"}, {"artist", ""}, {"playing", true}, {"artwork", ""}};
    if (!c.seek.is_null()) args["seek"] = c.seek;
    if (!c.duration.is_null()) args["duration"] = c.duration;
    const std::size_t before = shell.media_controls.shown.size();
    call(&commands::media_state, "media_state", args);
    shell.ui.run_all();
    ASSERT_EQ(shell.media_controls.shown.size(), before + 1) << args.dump();
    EXPECT_EQ(shell.media_controls.shown.back().position_seconds, c.position) << args.dump();
  }
}

TEST_F(DesktopMediaControlsTest, ANewVolumeGoesToTheSitesPlayer) {
  const std::pair<double, const char*> cases[] = {{0.37, "0.37"}, {1.5, "1"}, {-1, "0"}};
  for (const auto& [volume, written] : cases) {
    shell.webviews.clear();
    desktop().set_volume(volume);
    EXPECT_EQ(shell.webviews.scripts_in(labels::kMain),
              std::vector<std::string>{std::string("window.dispatchEvent(new CustomEvent("
                                                   "'ar-desktop-media',{detail:{type:'volume',"
                                                   "value:") +
                                       written + "}}))"})
        << volume;
  }
  shell.webviews.clear();
  desktop().set_volume(std::numeric_limits<double>::quiet_NaN());
  EXPECT_TRUE(shell.webviews.scripts_in(labels::kMain).empty());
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
