#pragma once

namespace ardesia {
class App;
}

namespace ardesia::barra {

// Draws the member's eye to a hidden or unfocused main window: the taskbar
// button flashes and the tray icon blinks (one blink sequence at a time).
void attention(App& app);

}  // namespace ardesia::barra
