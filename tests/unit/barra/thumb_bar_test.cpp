#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "barra/thumb_bar.h"
#include "barra/thumb_icons.h"
#include "base/labels.h"
#include "media/media_state.h"
#include "unit/lib/app_fixture.h"

namespace ardesia::barra {
namespace {

using ports::ThumbButton;
using ports::ThumbIcon;

const std::vector<ThumbButton> kNotPlaying = {
    {1, ThumbIcon::Bell, u"Notifiche"},
    {2, ThumbIcon::Play, u"Play"},
    {3, ThumbIcon::MiniPlayer, u"Mini lettore"},
};
const std::vector<ThumbButton> kPlaying = {
    {1, ThumbIcon::Bell, u"Notifiche"},
    {2, ThumbIcon::Pause, u"Pausa"},
    {3, ThumbIcon::MiniPlayer, u"Mini lettore"},
};

TEST(ThumbButtons, TableFollowsThePlayState) {
  EXPECT_EQ(thumb_buttons(false), kNotPlaying);
  EXPECT_EQ(thumb_buttons(true), kPlaying);
}

// The main window exists; setup_thumb_bar runs when a test says so.
struct ThumbBarFixture : testing::AppFixture {
  ThumbBarFixture() {
    ports::WindowSpec spec;
    spec.label = labels::kMain;
    shell.windows.create(spec);
  }
  ports::ThumbBarEvents& events() { return shell.taskbar.thumb_bar->events; }
  // The site's player reports; its play state reaches the toolbar on the UI thread.
  void site_reports(bool playing) {
    media::StatoMusica stato;
    stato.titolo = playing ? "In onda" : "Ferma";
    stato.suona = playing;
    media::accept_report(*app, stato);
    shell.ui.run_all();
  }
};

TEST(ThumbBar, SetupAttachesToTheMainWindowAndAddsTheButtons) {
  ThumbBarFixture f;
  setup_thumb_bar(*f.app);
  ASSERT_TRUE(f.shell.taskbar.thumb_bar);
  EXPECT_EQ(f.shell.taskbar.thumb_bar->window, f.shell.windows.native_handle(labels::kMain));
  EXPECT_EQ(f.shell.taskbar.thumb_bar->icons, thumb_icons());
  EXPECT_EQ(f.shell.taskbar.calls, (std::vector<std::string>{"attach", "add"}));
  EXPECT_EQ(f.shell.taskbar.shown_buttons, kNotPlaying);
}

TEST(ThumbBar, PlayButtonFollowsTheSitesPlayer) {
  ThumbBarFixture f;
  setup_thumb_bar(*f.app);
  f.site_reports(true);
  EXPECT_EQ(f.shell.taskbar.shown_buttons, kPlaying);
  EXPECT_EQ(f.shell.taskbar.calls.back(), "update");
  const std::size_t calls = f.shell.taskbar.calls.size();
  show_play_state(*f.app, true);  // already shown: nothing to do
  EXPECT_EQ(f.shell.taskbar.calls.size(), calls);
  f.site_reports(false);
  EXPECT_EQ(f.shell.taskbar.shown_buttons, kNotPlaying);
  EXPECT_EQ(f.shell.taskbar.calls.size(), calls + 1);
}

// Before the taskbar made the window's button, adding fails; the buttons come
// with the "recreated" message, in the play state of that moment.
TEST(ThumbBar, ButtonsComeWhenTheTaskbarButtonIsMade) {
  ThumbBarFixture f;
  f.shell.taskbar.button_exists = false;
  setup_thumb_bar(*f.app);
  f.site_reports(true);  // still not added: adding is tried again
  EXPECT_EQ(f.shell.taskbar.calls, (std::vector<std::string>{"attach", "add", "add"}));
  EXPECT_TRUE(f.shell.taskbar.shown_buttons.empty());

  f.shell.taskbar.button_exists = true;
  f.events().recreated();
  EXPECT_EQ(f.shell.taskbar.shown_buttons, kPlaying);
  f.site_reports(false);
  EXPECT_EQ(f.shell.taskbar.calls.back(), "update");
}

// Explorer restarted: the buttons are added again, not updated.
TEST(ThumbBar, RecreatedTaskbarAddsTheButtonsAgain) {
  ThumbBarFixture f;
  setup_thumb_bar(*f.app);
  f.events().recreated();
  EXPECT_EQ(f.shell.taskbar.calls, (std::vector<std::string>{"attach", "add", "add"}));
  EXPECT_EQ(f.shell.taskbar.shown_buttons, kNotPlaying);
}

TEST(ThumbBar, NothingWithoutTaskbarOrMainWindow) {
  {
    SCOPED_TRACE("taskbar refuses");
    ThumbBarFixture f;
    f.shell.taskbar.refuse_attach = true;
    setup_thumb_bar(*f.app);
    f.site_reports(true);
    EXPECT_EQ(f.shell.taskbar.calls, (std::vector<std::string>{"attach"}));
  }
  {
    SCOPED_TRACE("no main window");
    testing::AppFixture f;
    setup_thumb_bar(*f.app);
    show_play_state(*f.app, true);
    EXPECT_TRUE(f.shell.taskbar.calls.empty());
  }
}

TEST(ThumbBar, ClicksActOnTheUiThreadAfterTheWindowProcedure) {
  ThumbBarFixture f;
  setup_thumb_bar(*f.app);
  f.shell.windows.clear_log();

  f.events().clicked(1);
  EXPECT_TRUE(f.shell.webviews.navigations().empty());
  f.shell.ui.run_all();
  ASSERT_EQ(f.shell.webviews.navigations().size(), 1u);
  EXPECT_EQ(f.shell.webviews.navigations()[0],
            std::make_pair(std::string(labels::kMain),
                           std::string("https://www.ardesia.example/notifications/")));

  f.shell.webviews.clear();
  f.events().clicked(2);
  f.shell.ui.run_all();
  ASSERT_EQ(f.shell.webviews.scripts_in(labels::kMain).size(), 1u);
  EXPECT_NE(f.shell.webviews.scripts_in(labels::kMain)[0].find("ar-desktop-media"),
            std::string::npos);
  EXPECT_TRUE(f.shell.webviews.navigations().empty());

  EXPECT_FALSE(f.shell.windows.exists(labels::kLettore));
  f.events().clicked(3);
  f.shell.ui.run_all();
  EXPECT_TRUE(f.shell.windows.exists(labels::kLettore));

  f.shell.webviews.clear();
  const auto log = f.shell.windows.log();
  f.events().clicked(7);
  f.shell.ui.run_all();
  EXPECT_TRUE(f.shell.webviews.evaluations().empty());
  EXPECT_TRUE(f.shell.webviews.navigations().empty());
  EXPECT_EQ(f.shell.windows.log(), log);
}

}  // namespace
}  // namespace ardesia::barra
