// Process entry: builds the desktop (Qt shell and OS ports), hands it to the
// application, runs the setup step and then the event loop.
#include <QApplication>
#include <QFile>
#include <QWebEngineProfile>
#include <memory>

#include "lib/app.h"
#include "lib/commands.h"
#include "lib/fatal_failure.h"
#include "lib/main_window.h"
#include "barra/shortcuts.h"
#include "lib/deep_links.h"
#include "lib/path_text.h"
#include "lib/setup.h"
#include "platform/linux/autostart_linux.h"
#include "platform/linux/desktop_query_x11.h"
#include "platform/linux/discord_transport_unix.h"
#include "platform/linux/fatal_signals_linux.h"
#include "platform/linux/hotkeys_x11.h"
#include "platform/linux/installer_linux.h"
#include "platform/linux/launcher_badge_linux.h"
#include "platform/linux/notifications_linux.h"
#include "platform/linux/scheme_registration_linux.h"
#include "platform/null/package_identity_null.h"
#include "platform/null/startup_task_null.h"
#include "platform/null/store_updates_null.h"
#include "shell/qt/app_scheme.h"
#include "shell/qt/http_qt.h"
#include "shell/qt/single_instance_qt.h"
#include "shell/qt/tray_qt.h"
#include "shell/qt/web_profile.h"
#include "shell/qt/qt_clock.h"
#include "shell/qt/qt_small_ports.h"
#include "shell/qt/qt_ui_thread.h"
#include "shell/qt/qt_windows.h"
#include "shell/qt/window_state_store.h"

namespace {

using ardesia::App;

std::string read_resource(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().toStdString();
}

std::vector<std::string> arguments_of(const QStringList& list) {
  std::vector<std::string> arguments;
  for (const auto& argument : list) arguments.push_back(argument.toStdString());
  return arguments;
}

}  // namespace

int main(int argc, char** argv) {
  ardesia::Config config = ardesia::build_config();
  // A second launch hands its arguments to the running app and ends here,
  // before any window or other facility exists.
  ardesia::qt::SingleInstance instance(ardesia::qt::instance_place(config.identifier));
  switch (instance.claim(ardesia::qt::this_launch(argc, argv))) {
    case ardesia::qt::SingleInstance::Role::HandedOver:
      return 0;
    case ardesia::qt::SingleInstance::Role::Unreachable:
      return 1;
    case ardesia::qt::SingleInstance::Role::Primary:
      break;
  }
  ardesia::qt::AppSchemeHandler::register_scheme(QByteArray::fromStdString(config.app_scheme));
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication application(argc, argv);
  QApplication::setApplicationName(QString::fromStdString(config.product_name));
  QApplication::setDesktopFileName(QString::fromStdString(config.identifier));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/128x128.png")));
  QApplication::setQuitOnLastWindowClosed(false);

  config.bridge_script = read_resource(QStringLiteral(":/avvio/bridge.js"));

  const auto running_appimage = ardesia::platform::LinuxInstaller::running_appimage();
  ardesia::qt::QtPaths paths(config.identifier, running_appimage);
  ardesia::qt::QtClock clock;
  ardesia::qt::QtUiThread ui;
  ardesia::qt::QtOpener opener;
  const auto app_data = paths.app_data_dir();
  ardesia::qt::WindowStateStore window_state(
      app_data ? QString::fromStdString(ardesia::utf8_from_path(*app_data / ".window-state.json")) : QString());
  auto* profile = ardesia::qt::make_web_profile(paths, &application);
  auto* scheme_handler = new ardesia::qt::AppSchemeHandler(
      QByteArray::fromStdString(config.app_scheme), QString::fromStdString(config.app_host),
      &application);
  profile->installUrlSchemeHandler(QByteArray::fromStdString(config.app_scheme), scheme_handler);
  ardesia::qt::QtWindows windows(profile, config.app_scheme, config.app_host, config.site_origin,
                                 &window_state);
  ardesia::qt::QtLifecycle lifecycle([&windows] { windows.save_window_state(); }, paths);
  // What the autostart entry and the link handler start: the AppImage when run from one.
  const std::filesystem::path program = paths.executable().value_or(std::filesystem::path());
  auto shortcuts = ardesia::platform::make_global_shortcuts();
  ardesia::qt::QtHttp http;
  ardesia::platform::LinuxInstaller installer(running_appimage);
  ardesia::platform::NullPackageIdentity package_identity;
  ardesia::platform::NullStoreUpdates store_updates(ui);
  ardesia::qt::QtTray tray(QApplication::windowIcon());
  ardesia::platform::LauncherBadge taskbar;
  ardesia::platform::X11DesktopQuery desktop;
  ardesia::platform::FreedesktopNotifications notifications;
  auto autostart = ardesia::platform::make_xdg_autostart(config.product_name, program);
  ardesia::platform::NullStartupTask startup_task;
  auto schemes =
      ardesia::platform::make_xdg_scheme_registration(config.identifier, config.product_name, program);

  App app(std::move(config),
          ardesia::Ports{.clock = clock,
                         .ui = ui,
                         .windows = windows,
                         .webviews = windows,
                         .screens = windows,
                         .opener = opener,
                         .lifecycle = lifecycle,
                         .paths = paths,
                         .shortcuts = *shortcuts,
                         .http = http,
                         .installer = installer,
                         .package_identity = package_identity,
                         .store_updates = store_updates,
                         .tray = tray,
                         .taskbar = taskbar,
                         .desktop = desktop,
                         .notifications = notifications,
                         .autostart = *autostart,
                         .startup_task = startup_task,
                         .scheme_registration = *schemes});
  windows.set_command_sink([&app](const std::string& label, const std::string& url,
                                  const std::string& command, const std::string& args) {
    return ardesia::answer_page_call(app, {label, url}, command, args);
  });
  windows.set_event_sink(
      [&app](const ardesia::shell::WindowEvent& event) { return ardesia::on_window_event(app, event); });
  // The presence worker runs from here to the end of the process.
  app.presenza.start(ardesia::presence_settings(app.config), clock,
                     ardesia::platform::make_unix_discord_transport());
  ardesia::barra::install_shortcut_handler(app);
  if (const auto data = paths.app_data_dir()) {
    ardesia::platform::install_fatal_signal_record((*data / "ultimo-errore.txt").string(),
                                                   app.config.version);
  }

  const std::string error = ardesia::run_setup(app, arguments_of(QApplication::arguments()));
  if (!error.empty()) ardesia::fatal_failure("avvio di Ardesia: " + error);
  // Later launches are taken only once the app is whole.
  // Like any facility that cannot start, a single instance that cannot hear
  // later launches stops the start: they would otherwise wait and fail unseen.
  const bool listening = instance.listen([&app](ardesia::qt::Launch launch) {
    ardesia::on_second_launch(app, launch.arguments, launch.working_dir);
  });
  if (!listening) ardesia::fatal_failure("avvio di Ardesia: istanza unica");
  return QApplication::exec();
}
