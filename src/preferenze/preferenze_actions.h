#pragma once

#include <string_view>

namespace ardesia {
class App;
}

namespace ardesia::preferenze {

// Setup step: loads the file and registers the live record.
void setup(App& app);

// The quick menu's preference actions: "pref:<key>" inverts the named switch
// (an unknown key changes nothing but still rewrites the file) and
// "silenzio:<n>" with n in 0..255 (optional "+") stores the quiet-hours index.
// Each change is saved with the lock held. Returns true when `id` was such an
// action, so the caller refreshes the tray; false means nothing happened.
bool apply_menu_change(App& app, std::string_view id);

}  // namespace ardesia::preferenze
