#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "lib/config.h"
#include "ports/autostart.h"
#include "ports/desktop_query.h"
#include "ports/discord_transport.h"
#include "ports/installer.h"
#include "ports/media_controls.h"
#include "ports/notifications.h"
#include "ports/package_identity.h"
#include "ports/paths.h"
#include "ports/scheme_registration.h"
#include "ports/hotkeys.h"
#include "ports/store_updates.h"
#include "ports/taskbar.h"
#include "ports/ui_thread.h"

// The part of the program that differs per system, put together in one file
// per system (desktop_linux.cpp, desktop_windows.cpp), which the build picks.
namespace ardesia::desktop {

// The ports the system provides, owned here; the Qt shell provides the rest.
struct Desktop {
  std::unique_ptr<ports::Paths> paths;
  std::unique_ptr<ports::GlobalShortcuts> shortcuts;
  std::unique_ptr<ports::Installer> installer;
  std::unique_ptr<ports::PackageIdentity> package_identity;
  std::unique_ptr<ports::StoreUpdates> store_updates;
  std::unique_ptr<ports::Taskbar> taskbar;
  std::unique_ptr<ports::DesktopQuery> desktop_query;
  std::unique_ptr<ports::Notifications> notifications;
  std::unique_ptr<ports::Autostart> autostart;
  std::unique_ptr<ports::StartupTask> startup_task;
  std::unique_ptr<ports::SchemeRegistration> scheme_registration;
  std::unique_ptr<ports::MediaControls> media_controls;
};

// On the UI thread, once the Qt application exists and before any window.
Desktop make_desktop(const Config& config, ports::UiThread& ui);

// "--diagnostica": prints which desktop integrations work here, without
// starting the app (no window, no engine); returns the exit status.
int run_diagnostics(const Config& config, int argc, char** argv);

// The connection to the Discord client, for the presence worker to own.
std::unique_ptr<ports::DiscordTransport> make_discord_transport();

// From here on a fatal failure writes the crash record `record` and ends the
// process with status 101.
void install_fatal_record(const std::filesystem::path& record, const std::string& version);

}  // namespace ardesia::desktop
