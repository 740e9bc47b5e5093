// "ardesia --diagnostica" on Linux: gathers what works on this desktop and
// prints the report. Only a core application runs: no window, no engine.
#include <QCoreApplication>
#include <QDBusConnection>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "barra/shortcuts.h"
#include "barra/shortcuts_syntax.h"
#include "desktop/desktop.h"
#include "platform/linux/autostart_linux.h"
#include "platform/linux/desktop_entry_linux.h"
#include "platform/linux/diagnostics_linux.h"
#include "platform/linux/discord_transport_unix.h"
#include "platform/linux/hotkeys_x11.h"
#include "platform/linux/installer_linux.h"
#include "platform/linux/session_type_linux.h"
#include "platform/qt/qt_small_ports.h"

namespace ardesia::desktop {
namespace {

const char* const kSchemeMimeType = "x-scheme-handler/ardesia";

// Each shortcut is grabbed for a moment and let go when the grabs close.
std::vector<platform::ShortcutFacts> shortcut_facts() {
  std::vector<platform::ShortcutFacts> facts;
  for (const auto text : barra::global_shortcut_texts()) {
    const auto shortcut = barra::parse_shortcut(text);
    if (!shortcut) continue;
    const auto grabs = platform::make_x11_hotkeys();
    facts.push_back({barra::readable_shortcut(*shortcut), grabs->register_shortcut(*shortcut, {})});
  }
  return facts;
}

// The user's own entry first, then the system's (XDG_DATA_DIRS).
std::optional<std::string> scheme_entry(const std::string& desktop_id) {
  std::vector<std::filesystem::path> folders;
  if (const auto data = platform::xdg_home("XDG_DATA_HOME", ".local/share")) folders.push_back(*data);
  const char* dirs = std::getenv("XDG_DATA_DIRS");
  std::string list = dirs != nullptr && *dirs != '\0' ? dirs : "/usr/local/share:/usr/share";
  for (std::size_t start = 0; start <= list.size();) {
    const auto end = std::min(list.find(':', start), list.size());
    if (end > start) folders.emplace_back(list.substr(start, end - start));
    start = end + 1;
  }
  for (const auto& folder : folders) {
    const auto entry = folder / "applications" / desktop_id;
    std::error_code error;
    if (std::filesystem::is_regular_file(entry, error)) return entry.string();
  }
  return std::nullopt;
}

std::optional<std::string> scheme_default() {
  const auto config = platform::xdg_home("XDG_CONFIG_HOME", ".config");
  if (!config) return std::nullopt;
  const auto mimeapps = platform::read_text_file(*config / "mimeapps.list");
  return mimeapps ? platform::default_application(*mimeapps, kSchemeMimeType) : std::nullopt;
}

}  // namespace

int run_diagnostics(const Config& config, int argc, char** argv) {
  QCoreApplication application(argc, argv);
  platform::DiagnosticFacts facts;
  facts.version = config.version;
  platform::read_desktop_services(QDBusConnection::sessionBus(), facts);
  const auto variable = [](const char* name) {
    const char* value = std::getenv(name);
    return std::string_view(value != nullptr ? value : "");
  };
  facts.wayland = platform::wayland_session(
      variable("QT_QPA_PLATFORM"), variable("WAYLAND_DISPLAY"), variable("XDG_SESSION_TYPE"));
  if (facts.wayland) {
    facts.shortcut_portal = platform::shortcut_portal_version(QDBusConnection::sessionBus());
  } else {
    facts.shortcuts = shortcut_facts();
  }
  for (const auto& folder : platform::discord_socket_dirs_from_environment()) {
    facts.discord_folders.push_back(folder.string());
  }
  facts.discord_socket = platform::find_discord_socket(facts.discord_folders);

  qt::QtPaths paths(config.identifier, platform::LinuxInstaller::running_appimage());
  const auto program = paths.executable().value_or(std::filesystem::path());
  const auto autostart_folder = platform::xdg_home("XDG_CONFIG_HOME", ".config");
  const auto autostart_entry = autostart_folder
                                   ? *autostart_folder / "autostart" / "ardesia.desktop"
                                   : std::filesystem::path();
  facts.autostart_entry = autostart_entry.string();
  facts.autostart = platform::XdgAutostart(autostart_entry, config.product_name, program).is_enabled();
  facts.own_desktop_id = config.identifier + ".desktop";
  facts.scheme_entry = scheme_entry(facts.own_desktop_id);
  facts.scheme_default = scheme_default();
  facts.update_key = !config.updater_pubkey.empty();
  if (const auto app_data = paths.app_data_dir()) {
    facts.app_data = app_data->string();
    facts.app_data_writable = platform::folder_writable(*facts.app_data);
  }
  const std::string text = platform::diagnostics_text(facts);
  std::fwrite(text.data(), 1, text.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace ardesia::desktop
