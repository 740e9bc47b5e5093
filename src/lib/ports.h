#pragma once

#include "ports/autostart.h"
#include "ports/clock.h"
#include "ports/desktop_query.h"
#include "ports/http.h"
#include "ports/installer.h"
#include "ports/lifecycle.h"
#include "ports/media_controls.h"
#include "ports/notifications.h"
#include "ports/opener.h"
#include "ports/package_identity.h"
#include "ports/paths.h"
#include "ports/scheme_registration.h"
#include "ports/hotkeys.h"
#include "ports/store_updates.h"
#include "ports/taskbar.h"
#include "ports/tray.h"
#include "ports/ui_thread.h"
#include "ports/windows.h"

namespace ardesia {

// The desktop as the application sees it: one reference per shell port.
// The wiring (program.cpp, program_win32.cpp) fills it with a shell and the
// system's adapters, unit tests with fakes.
struct Ports {
  ports::Clock& clock;
  ports::UiThread& ui;
  ports::Windows& windows;
  ports::Webviews& webviews;
  ports::Screens& screens;
  ports::Opener& opener;
  ports::Lifecycle& lifecycle;
  ports::Paths& paths;
  ports::GlobalShortcuts& shortcuts;
  ports::Http& http;
  ports::Installer& installer;
  ports::PackageIdentity& package_identity;
  ports::StoreUpdates& store_updates;
  ports::Tray& tray;
  ports::Taskbar& taskbar;
  ports::DesktopQuery& desktop;
  ports::Notifications& notifications;
  ports::Autostart& autostart;
  ports::StartupTask& startup_task;
  ports::SchemeRegistration& scheme_registration;
  ports::MediaControls& media_controls;
};

}  // namespace ardesia
