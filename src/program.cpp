// The program: builds the desktop (Qt shell and OS ports), hands it to the
// application, runs the setup step and then the event loop.
#include "program.h"

#include <QApplication>
#include <QFile>
#include <QWebEngineProfile>
#include <algorithm>

#include "barra/shortcuts.h"
#include "base/timeline.h"
#include "desktop/desktop.h"
#include "lib/app.h"
#include "lib/commands.h"
#include "lib/crash_record.h"
#include "lib/deep_links.h"
#include "lib/fatal_failure.h"
#include "lib/main_window.h"
#include "lib/setup.h"
#include "notifiche/toast_content.h"
#include "platform/qt/app_scheme.h"
#include "platform/qt/downloads_qt.h"
#include "platform/qt/http_qt.h"
#include "platform/qt/qt_clock.h"
#include "platform/qt/qt_small_ports.h"
#include "platform/qt/qt_ui_thread.h"
#include "platform/qt/qt_windows.h"
#include "platform/qt/single_instance_qt.h"
#include "platform/qt/tray_qt.h"
#include "platform/qt/web_profile.h"
#include "platform/qt/window_state_store.h"

namespace {

std::string read_resource(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().toStdString();
}

}  // namespace

int ardesia::run_program(int argc, char** argv) {
  ardesia::timeline_mark("program loaded");
  ardesia::Config config = ardesia::build_config();
  const ardesia::Launch launch = ardesia::qt::this_launch(argc, argv);
  // The health report runs beside a running app and starts nothing of it.
  if (std::find(launch.arguments.begin(), launch.arguments.end(), "--diagnostica") !=
      launch.arguments.end()) {
    return ardesia::desktop::run_diagnostics(config, argc, argv);
  }
  // A second launch hands its arguments to the running app and ends here,
  // before any window or other facility exists.
  ardesia::qt::SingleInstance instance(ardesia::qt::instance_place(config.identifier));
  const auto role = instance.claim(launch);
  ardesia::timeline_mark("single instance claimed");
  switch (role) {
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
  // Qt drops a trailing ".desktop" as the entry's suffix; the identifier ends in one of its
  // own, so the suffix is given too (the Wayland app id must name "<identifier>.desktop").
  QApplication::setDesktopFileName(QString::fromStdString(config.identifier + ".desktop"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/128x128.png")));
  QApplication::setQuitOnLastWindowClosed(false);
  ardesia::timeline_mark("application object made");

  config.bridge_script = read_resource(QStringLiteral(":/avvio/bridge.js"));

  ardesia::qt::QtClock clock;
  ardesia::qt::QtUiThread ui;
  ardesia::qt::QtOpener opener;
  ardesia::desktop::Desktop desktop = ardesia::desktop::make_desktop(config, ui, clock);
  ardesia::timeline_mark("desktop ports made");
  const auto app_data = desktop.paths->app_data_dir();
  ardesia::qt::WindowStateStore window_state(app_data ? *app_data / ardesia::kWindowStateFile
                                                      : std::filesystem::path());
  ardesia::timeline_mark("window state read");
  auto* profile = ardesia::qt::make_web_profile(*desktop.paths, &application);
  ardesia::timeline_mark("web profile made");
  auto* scheme_handler =
      new ardesia::qt::AppSchemeHandler(QByteArray::fromStdString(config.app_scheme),
                                        QString::fromStdString(config.app_host), &application);
  profile->installUrlSchemeHandler(QByteArray::fromStdString(config.app_scheme), scheme_handler);
  const std::string toast_app_id =
      ardesia::notifiche::toast_app_id(desktop.package_identity->family_name(), config.identifier);
  ardesia::qt::QtWindows windows(profile, config.app_scheme, config.app_host, config.site_origin,
                                 &window_state, desktop.notifications.get(), toast_app_id);
  ardesia::qt::QtLifecycle lifecycle([&windows] { windows.save_window_state(); }, *desktop.paths);
  ardesia::qt::QtHttp http;
  ardesia::qt::QtTray tray(QApplication::windowIcon(), desktop.tray_host_present);
  ardesia::qt::QtDownloads downloads(*profile, *desktop.notifications, opener, toast_app_id);

  ardesia::App app(std::move(config), ardesia::desktop::app_ports({.clock = clock,
                                                                   .ui = ui,
                                                                   .windows = windows,
                                                                   .webviews = windows,
                                                                   .screens = windows,
                                                                   .opener = opener,
                                                                   .lifecycle = lifecycle,
                                                                   .http = http,
                                                                   .tray = tray},
                                                                  desktop));
  windows.set_page_api({.commands =
                            [&app](const std::string& label, const std::string& url,
                                   const std::string& command, const std::string& args) {
                              return ardesia::answer_page_call(app, {label, url}, command, args);
                            },
                        .admitted =
                            [&app](const std::string& label, const std::string& url) {
                              return ardesia::page_admitted(app.config, {label, url});
                            }});
  windows.set_event_sink([&app](const ardesia::ports::WindowEvent& event) {
    return ardesia::on_window_event(app, event);
  });
  // The presence worker runs from here to the end of the process.
  app.presenza.start(ardesia::presence_settings(app.config), clock,
                     ardesia::desktop::make_discord_transport());
  ardesia::barra::install_shortcut_handler(app);
  if (app_data) {
    ardesia::desktop::install_fatal_record(*app_data / ardesia::kCrashRecordFile,
                                           app.config.version);
  }

  ardesia::timeline_mark("app made");
  const std::string error = ardesia::run_setup(app, launch.arguments);
  ardesia::timeline_mark("setup done");
  if (!error.empty()) ardesia::fatal_failure("avvio di Ardesia: " + error);
  // Later launches are taken only once the app is whole.
  // Like any facility that cannot start, a single instance that cannot hear
  // later launches stops the start: they would otherwise wait and fail unseen.
  const bool listening = instance.listen([&app](ardesia::Launch later) {
    ardesia::on_second_launch(app, later.arguments, later.working_dir);
  });
  if (!listening) ardesia::fatal_failure("avvio di Ardesia: istanza unica");
  ardesia::timeline_mark("listening for later launches");
  return QApplication::exec();
}
