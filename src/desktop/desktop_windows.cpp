#include "desktop/desktop.h"

#include "base/package_names.h"

#include "platform/null/media_controls_null.h"
#include "platform/windows/app_user_model_id_win.h"
#include "platform/windows/autostart_win.h"
#include "platform/windows/desktop_query_win.h"
#include "platform/windows/discord_transport_win.h"
#include "platform/windows/fatal_exceptions_win.h"
#include "platform/windows/hotkeys_win.h"
#include "platform/windows/installer_win.h"
#include "platform/windows/notifications_win.h"
#include "platform/windows/package_identity_win.h"
#include "platform/windows/paths_win.h"
#include "platform/windows/scheme_registration_win.h"
#include "platform/windows/startup_task_win.h"
#include "platform/windows/store_updates_win.h"
#include "platform/windows/taskbar_win.h"
#include "platform/windows/wide_text.h"

namespace ardesia::desktop {

Desktop make_desktop(const Config& config, ports::UiThread& ui, const ports::Clock&) {
  auto package_identity = std::make_unique<platform::WindowsPackageIdentity>();
  // Before the first window, the direct-download edition names itself to the
  // shell, which groups its windows, pins and toasts under that id. A
  // packaged process already has its package's id, the one its toasts use.
  if (!package_identity->family_name()) {
    platform::set_process_app_user_model_id(config.identifier);
  }
  auto paths = std::make_unique<platform::WindowsPaths>(config.identifier);
  const std::filesystem::path program = paths->executable().value_or(std::filesystem::path());
  return {
      .paths = std::move(paths),
      .shortcuts = platform::make_global_shortcuts(),
      .installer = std::make_unique<platform::WindowsInstaller>(ui),
      .package_identity = std::move(package_identity),
      .store_updates = std::make_unique<platform::WindowsStoreUpdates>(ui),
      .taskbar = std::make_unique<platform::WindowsTaskbar>(),
      .desktop_query = std::make_unique<platform::WindowsDesktopQuery>(),
      .notifications = std::make_unique<platform::WindowsNotifications>(),
      .autostart = platform::make_run_key_autostart(config.product_name, program),
      .startup_task = std::make_unique<platform::WindowsStartupTask>(
          platform::wide_from_utf8(package_names::kStartupTaskId)),
      .scheme_registration =
          platform::make_registry_scheme_registration(config.product_name, program),
      .media_controls = std::make_unique<platform::NullMediaControls>(),
      // The Win32 tray is the notification area, always there.
      .tray_host_present = {},
  };
}

std::unique_ptr<ports::DiscordTransport> make_discord_transport() {
  return platform::make_windows_discord_transport();
}

void install_fatal_record(const std::filesystem::path& record, const std::string& version) {
  platform::install_fatal_exception_record(record, version);
}

}  // namespace ardesia::desktop
