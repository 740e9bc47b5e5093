#pragma once

#include <vector>

#include "ports/taskbar.h"

namespace ardesia {
class App;
}

namespace ardesia::barra {

inline constexpr unsigned kNotificationsButton = 1;
inline constexpr unsigned kPlayButton = 2;
inline constexpr unsigned kMiniPlayerButton = 3;

// The three buttons, in order, for the given play state.
std::vector<ports::ThumbButton> thumb_buttons(bool playing);

// Setup step, after the jump list: ties the toolbar to the main window, puts
// the buttons (not playing) and lets the music state reach button 2. Any
// failure leaves the taskbar without buttons, silently.
void setup_thumb_bar(App& app);

// Button 2 follows the site's player; nothing happens before setup or when it
// already shows `playing`. UI thread.
void show_play_state(App& app, bool playing);

// A click on a toolbar button; unknown ids do nothing. UI thread, after the
// window procedure has returned.
void on_thumb_click(App& app, unsigned id);

}  // namespace ardesia::barra
