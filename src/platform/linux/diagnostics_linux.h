#pragma once

#include <QDBusConnection>

#include "platform/linux/diagnostics_report_linux.h"

namespace ardesia::platform {

// Fills in what the desktop's services say: the notification server, its
// capabilities and do-not-disturb state (over `bus`), and the tray hosts
// (StatusNotifierWatcher on `bus`, an XEmbed tray on $DISPLAY). Blocking
// calls with short bounds: for the report only, never for the running app.
void read_desktop_services(QDBusConnection bus, DiagnosticFacts& facts);

// The version of the desktop portal's GlobalShortcuts interface; none when
// the desktop has no such portal.
std::optional<unsigned> shortcut_portal_version(QDBusConnection bus);

// The first "discord-ipc-N" socket in `folders`, if any.
std::optional<std::string> find_discord_socket(const std::vector<std::string>& folders);

// Whether a file can be made and removed in `folder`, which is created when missing.
bool folder_writable(const std::string& folder);

}  // namespace ardesia::platform
