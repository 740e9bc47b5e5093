#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "lib/config.h"
#include "lib/ports.h"
#include "ports/autostart.h"
#include "ports/clock.h"
#include "ports/desktop_query.h"
#include "ports/discord_transport.h"
#include "ports/hotkeys.h"
#include "ports/installer.h"
#include "ports/media_controls.h"
#include "ports/notifications.h"
#include "ports/package_identity.h"
#include "ports/paths.h"
#include "ports/scheme_registration.h"
#include "ports/store_updates.h"
#include "ports/taskbar.h"
#include "ports/ui_thread.h"

// The part of the program that differs per system, put together in one file
// per system (desktop_linux.cpp, desktop_windows.cpp), which the build picks.
namespace ardesia::desktop {

// The ports the system provides, owned here; the shell provides the rest.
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
  // Whether a tray shows the shell's icons now; none: the shell knows.
  std::function<bool()> tray_host_present;
};

// On the UI thread, once the shell's event loop exists and before any window.
// `clock` is the shell's, and outlives the desktop.
Desktop make_desktop(const Config& config, ports::UiThread& ui, const ports::Clock& clock);

// The ports a shell provides; the application's others are the desktop's.
struct ShellPorts {
  ports::Clock& clock;
  ports::UiThread& ui;
  ports::Windows& windows;
  ports::Webviews& webviews;
  ports::Screens& screens;
  ports::Opener& opener;
  ports::Lifecycle& lifecycle;
  ports::Http& http;
  ports::Tray& tray;
};

inline Ports app_ports(const ShellPorts& shell, const Desktop& desktop) {
  return {.clock = shell.clock,
          .ui = shell.ui,
          .windows = shell.windows,
          .webviews = shell.webviews,
          .screens = shell.screens,
          .opener = shell.opener,
          .lifecycle = shell.lifecycle,
          .paths = *desktop.paths,
          .shortcuts = *desktop.shortcuts,
          .http = shell.http,
          .installer = *desktop.installer,
          .package_identity = *desktop.package_identity,
          .store_updates = *desktop.store_updates,
          .tray = shell.tray,
          .taskbar = *desktop.taskbar,
          .desktop = *desktop.desktop_query,
          .notifications = *desktop.notifications,
          .autostart = *desktop.autostart,
          .startup_task = *desktop.startup_task,
          .scheme_registration = *desktop.scheme_registration,
          .media_controls = *desktop.media_controls};
}

// "--diagnostica": prints which desktop integrations work here, without
// starting the app (no window, no engine); returns the exit status.
int run_diagnostics(const Config& config, int argc, char** argv);

// The connection to the Discord client, for the presence worker to own.
std::unique_ptr<ports::DiscordTransport> make_discord_transport();

// From here on a fatal failure writes the crash record `record` and ends the
// process with status 101.
void install_fatal_record(const std::filesystem::path& record, const std::string& version);

}  // namespace ardesia::desktop
