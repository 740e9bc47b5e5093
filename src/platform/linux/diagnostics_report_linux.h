#pragma once

#include <optional>
#include <string>
#include <vector>

// What "ardesia --diagnostica" found on this desktop, and the report it prints.
namespace ardesia::platform {

struct NotificationServerFacts {
  std::string name;
  std::string vendor;
  std::string version;
  std::vector<std::string> capabilities;
};

struct ShortcutFacts {
  std::string keys;  // as the member reads them: "Ctrl+Alt+M"
  bool available = false;
};

struct DiagnosticFacts {
  std::string version;
  std::optional<NotificationServerFacts> notification_server;  // none: no server answered
  std::optional<bool> do_not_disturb;                           // none: the server does not say
  bool status_notifier_watcher = false;
  bool status_notifier_host = false;
  std::optional<std::string> status_notifier_program;  // the watcher's process, when known
  bool xembed_tray = false;
  // A Wayland session: shortcuts through the portal, no XEmbed, no positions.
  bool wayland = false;
  std::optional<unsigned> shortcut_portal;    // the portal's version; none: no such portal
  std::vector<ShortcutFacts> shortcuts;       // X11 key grabs, outside Wayland
  std::optional<std::string> discord_socket;  // the first socket found
  std::vector<std::string> discord_folders;   // where it was looked for
  std::optional<bool> autostart;              // none: cannot tell
  std::string autostart_entry;
  std::optional<std::string> scheme_entry;    // the desktop entry found, if any
  std::optional<std::string> scheme_default;  // the user's default handler, if set
  std::string own_desktop_id;
  bool update_key = false;
  std::optional<std::string> app_data;  // none: no folder known
  bool app_data_writable = false;
};

// The report, in Italian, one line per integration.
std::string diagnostics_text(const DiagnosticFacts& facts);

}  // namespace ardesia::platform
