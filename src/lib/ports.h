#pragma once

#include "shell/autostart.h"
#include "shell/clock.h"
#include "shell/desktop_query.h"
#include "shell/http.h"
#include "shell/installer.h"
#include "shell/lifecycle.h"
#include "shell/media_controls.h"
#include "shell/notifications.h"
#include "shell/opener.h"
#include "shell/package_identity.h"
#include "shell/paths.h"
#include "shell/scheme_registration.h"
#include "shell/shortcuts.h"
#include "shell/store_updates.h"
#include "shell/taskbar.h"
#include "shell/tray.h"
#include "shell/ui_thread.h"
#include "shell/windows.h"

namespace ardesia {

// The desktop as the application sees it: one reference per shell port.
// main.cpp fills it with the Qt and OS implementations, unit tests with fakes.
struct Ports {
  shell::Clock& clock;
  shell::UiThread& ui;
  shell::Windows& windows;
  shell::Webviews& webviews;
  shell::Screens& screens;
  shell::Opener& opener;
  shell::Lifecycle& lifecycle;
  shell::Paths& paths;
  shell::GlobalShortcuts& shortcuts;
  shell::Http& http;
  shell::Installer& installer;
  shell::PackageIdentity& package_identity;
  shell::StoreUpdates& store_updates;
  shell::Tray& tray;
  shell::Taskbar& taskbar;
  shell::DesktopQuery& desktop;
  shell::Notifications& notifications;
  shell::Autostart& autostart;
  shell::StartupTask& startup_task;
  shell::SchemeRegistration& scheme_registration;
  shell::MediaControls& media_controls;
};

}  // namespace ardesia
