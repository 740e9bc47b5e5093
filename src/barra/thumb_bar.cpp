#include "barra/thumb_bar.h"

#include "barra/thumb_icons.h"
#include "barra/utf16_text.h"
#include "lib/app.h"
#include "base/labels.h"
#include "lib/main_window.h"
#include "media/lettore.h"
#include "media/media_state.h"

namespace ardesia::barra {
namespace {

// The longest tooltip the toolbar takes, its terminating zero aside.
constexpr std::size_t kTooltipUnits = 259;

ports::ThumbButton button(unsigned id, ports::ThumbIcon icon, std::string_view tooltip) {
  return {id, icon, utf16_cut(tooltip, kTooltipUnits)};
}

// Adds the buttons the first time (and after the taskbar made the window's
// button again), otherwise updates them. A failure waits for the next trigger.
void put_buttons(App& app) {
  ThumbBarState& state = app.barra.thumb_bar;
  if (!state.attached) return;
  const auto buttons = thumb_buttons(state.playing);
  if (!state.buttons_added) {
    state.buttons_added = app.ports.taskbar.add_thumb_buttons(buttons);
  } else {
    app.ports.taskbar.update_thumb_buttons(buttons);
  }
}

void on_recreated(App& app) {
  if (!app.barra.thumb_bar.attached) return;
  app.barra.thumb_bar.buttons_added = false;
  put_buttons(app);
}

}  // namespace

std::vector<ports::ThumbButton> thumb_buttons(bool playing) {
  return {button(kNotificationsButton, ports::ThumbIcon::Bell, "Notifiche"),
          playing ? button(kPlayButton, ports::ThumbIcon::Pause, "Pausa")
                  : button(kPlayButton, ports::ThumbIcon::Play, "Play"),
          button(kMiniPlayerButton, ports::ThumbIcon::MiniPlayer, "Mini lettore")};
}

void setup_thumb_bar(App& app) {
  const std::optional<std::int64_t> window = app.ports.windows.native_handle(labels::kMain);
  if (!window) return;
  ports::ThumbBarEvents events{
      // Window work waits until the window procedure has returned.
      .clicked = [&app](unsigned id) { app.ports.ui.post([&app, id] { on_thumb_click(app, id); }); },
      .recreated = [&app] { on_recreated(app); },
  };
  if (!app.ports.taskbar.attach_thumb_bar(*window, thumb_icons(), std::move(events))) return;
  app.barra.thumb_bar = ThumbBarState{.attached = true, .buttons_added = false, .playing = false};
  app.media.show_play_state = [&app](bool playing) { show_play_state(app, playing); };
  put_buttons(app);
}

void show_play_state(App& app, bool playing) {
  ThumbBarState& state = app.barra.thumb_bar;
  if (!state.attached || state.playing == playing) return;
  state.playing = playing;
  put_buttons(app);
}

void on_thumb_click(App& app, unsigned id) {
  switch (id) {
    case kNotificationsButton:
      navigate_main(app, "/notifications/");
      break;
    case kPlayButton:
      media::media_toggle(app);
      break;
    case kMiniPlayerButton:
      media::open_mini_player(app);
      break;
    default:
      break;
  }
}

}  // namespace ardesia::barra
