#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "lib/config.h"
#include "shell/autostart.h"
#include "shell/desktop_query.h"
#include "shell/discord_transport.h"
#include "shell/installer.h"
#include "shell/media_controls.h"
#include "shell/notifications.h"
#include "shell/package_identity.h"
#include "shell/paths.h"
#include "shell/scheme_registration.h"
#include "shell/shortcuts.h"
#include "shell/store_updates.h"
#include "shell/taskbar.h"
#include "shell/ui_thread.h"

// The part of the program that differs per system, put together in one file
// per system (desktop_linux.cpp, desktop_windows.cpp), which the build picks.
namespace ardesia::desktop {

// The ports the system provides, owned here; the Qt shell provides the rest.
struct Desktop {
  std::unique_ptr<shell::Paths> paths;
  std::unique_ptr<shell::GlobalShortcuts> shortcuts;
  std::unique_ptr<shell::Installer> installer;
  std::unique_ptr<shell::PackageIdentity> package_identity;
  std::unique_ptr<shell::StoreUpdates> store_updates;
  std::unique_ptr<shell::Taskbar> taskbar;
  std::unique_ptr<shell::DesktopQuery> desktop_query;
  std::unique_ptr<shell::Notifications> notifications;
  std::unique_ptr<shell::Autostart> autostart;
  std::unique_ptr<shell::StartupTask> startup_task;
  std::unique_ptr<shell::SchemeRegistration> scheme_registration;
  std::unique_ptr<shell::MediaControls> media_controls;
};

// On the UI thread, once the Qt application exists and before any window.
Desktop make_desktop(const Config& config, shell::UiThread& ui);

// "--diagnostica": prints which desktop integrations work here, without
// starting the app (no window, no engine); returns the exit status.
int run_diagnostics(const Config& config, int argc, char** argv);

// The connection to the Discord client, for the presence worker to own.
std::unique_ptr<shell::DiscordTransport> make_discord_transport();

// From here on a fatal failure writes the crash record `record` and ends the
// process with status 101.
void install_fatal_record(const std::filesystem::path& record, const std::string& version);

}  // namespace ardesia::desktop
