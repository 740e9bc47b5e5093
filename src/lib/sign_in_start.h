#pragma once

namespace ardesia {

class App;

// The quick menu's "avvio" value: whether the app starts at sign-in. Any
// failure reads as off. In the Store edition this blocks until Windows answers.
bool sign_in_start_enabled(App& app);

// The quick menu's "avvio" action: switches start at sign-in over, then runs
// the tray refresh. Failures leave the switch as it was. In the Store edition
// the work runs on a new thread and the refresh is posted to the UI thread.
void toggle_sign_in_start(App& app);

}  // namespace ardesia
