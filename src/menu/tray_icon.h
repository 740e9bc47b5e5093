#pragma once

#include <cstdint>
#include <string>

#include "ports/tray.h"

namespace ardesia {
class App;
}

namespace ardesia::menu {

inline constexpr const char* kTrayId = "ar-tray";
// A release this soon after the menu closed is the end of the click that closed it.
inline constexpr std::uint64_t kReopenBlockMs = 300;

// "Ardesia", or "Ardesia — <n> notifiche" (no singular form).
std::string tray_tooltip(std::uint32_t unread);

// What setup stops with when the tray icon cannot be made: the application's
// icon is part of the build, so only a broken build lacks it.
inline constexpr const char* kMissingIconError = "icona dell'app";

// Setup: the tray icon with the application's icon and tooltip "Ardesia".
// False when it cannot be made.
bool create_tray_icon(App& app);

// Tooltip from the unread count, and an open quick menu re-reads its state.
// UI thread; callers elsewhere post it there.
void tray_refresh(App& app);

// Left click: main window forward. Right click: quick menu on or off.
void on_tray_event(App& app, const ports::TrayEvent& event);

}  // namespace ardesia::menu
