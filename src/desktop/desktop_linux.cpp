#include "desktop/desktop.h"

#include <QGuiApplication>

#include "barra/jump_list.h"
#include "platform/linux/autostart_linux.h"
#include "platform/linux/desktop_query_x11.h"
#include "platform/linux/discord_transport_unix.h"
#include "platform/linux/fatal_signals_linux.h"
#include "platform/linux/full_screen_x11.h"
#include "platform/linux/hotkeys_linux.h"
#include "platform/linux/installer_linux.h"
#include "platform/linux/launcher_badge_linux.h"
#include "platform/linux/mpris_linux.h"
#include "platform/linux/notifications_linux.h"
#include "platform/linux/runtime_dir_linux.h"
#include "platform/linux/scheme_registration_linux.h"
#include "platform/linux/tray_host_linux.h"
#include "platform/null/desktop_query_null.h"
#include "platform/null/package_identity_null.h"
#include "platform/null/startup_task_null.h"
#include "platform/null/store_updates_null.h"
#include "platform/qt/qt_small_ports.h"

namespace ardesia::desktop {

Desktop make_desktop(const Config& config, ports::UiThread& ui, const ports::Clock& clock) {
  const auto running_appimage = platform::LinuxInstaller::running_appimage();
  auto paths = std::make_unique<qt::QtPaths>(config.identifier, running_appimage,
                                             platform::private_runtime_dir());
  // What the autostart entry and the link handler start: the AppImage when run from one.
  const std::filesystem::path program = paths->executable().value_or(std::filesystem::path());
  auto full_screen = std::make_shared<platform::X11FullScreenCheck>();
  const bool x11_windows = QGuiApplication::platformName() == QStringLiteral("xcb");
  auto tray_hosts =
      std::make_shared<platform::TrayHosts>(QDBusConnection::sessionBus(), x11_windows);
  // The pointer and docks of an X server say nothing of Wayland windows.
  std::unique_ptr<ports::DesktopQuery> desktop_query;
  if (x11_windows) {
    desktop_query = std::make_unique<platform::X11DesktopQuery>();
  } else {
    desktop_query = std::make_unique<platform::NullDesktopQuery>();
  }
  return {
      .paths = std::move(paths),
      .shortcuts = platform::make_global_shortcuts(),
      .installer = std::make_unique<platform::LinuxInstaller>(running_appimage),
      .package_identity = std::make_unique<platform::NullPackageIdentity>(),
      .store_updates = std::make_unique<platform::NullStoreUpdates>(ui),
      .taskbar = std::make_unique<platform::LauncherBadge>(),
      .desktop_query = std::move(desktop_query),
      .notifications = std::make_unique<platform::FreedesktopNotifications>(
          QDBusConnection::sessionBus(),
          [full_screen] { return full_screen->another_program_full_screen(); }),
      .autostart = platform::make_xdg_autostart(config.product_name, program, config.identifier),
      .startup_task = std::make_unique<platform::NullStartupTask>(),
      .scheme_registration = platform::make_xdg_scheme_registration(
          config.identifier, config.product_name, program,
          platform::desktop_actions(barra::jump_tasks(program))),
      .media_controls = std::make_unique<platform::MprisPlayer>(clock),
      .tray_host_present = [tray_hosts] { return tray_hosts->present(); },
  };
}

std::unique_ptr<ports::DiscordTransport> make_discord_transport() {
  return platform::make_unix_discord_transport();
}

void install_fatal_record(const std::filesystem::path& record, const std::string& version) {
  platform::install_fatal_signal_record(record.string(), version);
}

}  // namespace ardesia::desktop
