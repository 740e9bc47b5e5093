// The Windows program: builds the Win32 + WebView2 shell and the system's
// ports, hands them to the application, runs the setup step and then the
// message loop. No Qt: one executable with the launcher's hand-over in front.
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "barra/shortcuts.h"
#include "base/page_api_script.h"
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
#include "platform/win32/clock_win32.h"
#include "platform/win32/downloads_win32.h"
#include "platform/win32/embedded_files_win32.h"
#include "platform/win32/embedded_resources_win32.h"
#include "platform/win32/http_win32.h"
#include "platform/win32/known_folders_win32.h"
#include "platform/win32/lifecycle_win32.h"
#include "platform/win32/message_loop_win32.h"
#include "platform/win32/ole_apartment_win32.h"
#include "platform/win32/opener_win32.h"
#include "platform/win32/page_messages_win32.h"
#include "platform/win32/tray_win32.h"
#include "platform/win32/web_environment_win32.h"
#include "platform/win32/webview2_missing_win32.h"
#include "platform/win32/win32_windows.h"
#include "platform/win32/window_state_win32.h"
#include "platform/windows/launch_arguments_win.h"
#include "platform/windows/single_instance_win.h"
#include "program.h"

namespace {

using namespace ardesia;

std::string embedded_text(const std::string& name) {
  const auto bytes = win32::embedded_page_bytes(name);
  return bytes ? std::string(*bytes) : std::string();
}

}  // namespace

int ardesia::run_program(int argc, char** argv) {
  timeline_mark("program started");
  Config config = build_config();
  const Launch launch = launch_here(platform::launch_arguments());
  // The health report runs beside a running app and starts nothing of it.
  if (std::find(launch.arguments.begin(), launch.arguments.end(), "--diagnostica") !=
      launch.arguments.end()) {
    return desktop::run_diagnostics(config, argc, argv);
  }
  // The launcher's hand-over came first; this claim settles a race with a
  // launch started at the same time.
  platform::SingleInstance instance(config.identifier);
  switch (instance.claim(launch)) {
    case InstanceRole::HandedOver:
      return 0;
    case InstanceRole::Unreachable:
      return 1;
    case InstanceRole::Primary:
      break;
  }
  timeline_mark("single instance claimed");

  const win32::OleApartment apartment;
  if (!apartment.ready()) fatal_failure("avvio di Ardesia: COM");

  // The runtime is looked for first: without it there is nothing to show,
  // and the member is told what to install before anything else starts.
  auto loader = win32::WebView2Loader::load();
  if (const auto* failure = loader.failure()) return win32::tell_webview2_missing(*failure);
  const auto web_data = win32::web_data_folder(config.identifier);
  if (!web_data) fatal_failure("avvio di Ardesia: cartella dei dati web");
  const win32::EnvironmentMaker environment_maker(std::move(loader), *web_data,
                                                  {.browser_args = config.browser_args,
                                                   .app_scheme = config.app_scheme,
                                                   .site_origin = config.site_origin});
  win32::MadeEnvironment made = win32::make_environment_now(environment_maker);
  if (made.failure) return win32::tell_webview2_missing(*made.failure);
  timeline_mark("web environment made");

  config.bridge_script = embedded_text("bridge.js");
  win32::MessageLoop loop;
  if (!loop.ready()) fatal_failure("avvio di Ardesia: ciclo dei messaggi");
  win32::Clock clock;
  win32::Opener opener;
  desktop::Desktop desktop = desktop::make_desktop(config, loop, clock);
  timeline_mark("desktop ports made");
  const std::string app_id =
      notifiche::toast_app_id(desktop.package_identity->family_name(), config.identifier);

  win32::Downloads downloads(*desktop.notifications, app_id, win32::downloads_folder,
                             [&loop](std::function<void()> work) { loop.post(std::move(work)); });
  win32::Win32Windows windows(
      made.environment, &environment_maker,
      {.app_scheme = config.app_scheme,
       .app_host = config.app_host,
       .site_origin = config.site_origin,
       .page_api_script = page_api_script(embedded_text("page_api.js"), PageApiTransport::WebView2,
                                          config.site_origin),
       .files = win32::program_embedded_files(),
       .downloads = &downloads},
      desktop.notifications.get(), app_id);
  const auto app_data = desktop.paths->app_data_dir();
  win32::WindowStateFile window_states(app_data ? *app_data / kWindowStateFile
                                                : std::filesystem::path());
  windows.set_window_states(&window_states);
  win32::Lifecycle lifecycle(
      loop, clock, *desktop.paths, [&windows] { windows.save_window_states(); },
      [&windows](std::function<void()> ended) { windows.end_browser(std::move(ended)); });
  win32::Http http(loop);
  win32::Tray tray(win32::load_program_icon());

  App app(std::move(config), desktop::app_ports({.clock = clock,
                                                 .ui = loop,
                                                 .windows = windows,
                                                 .webviews = windows,
                                                 .screens = windows,
                                                 .opener = opener,
                                                 .lifecycle = lifecycle,
                                                 .http = http,
                                                 .tray = tray},
                                                desktop));
  windows.set_page_api(
      [&app](const std::string& label, const std::string& url, const std::string& command,
             const std::string& args) {
        return answer_page_call(app, {label, url}, command, args);
      },
      [&app](const std::string& label, const std::string& url) {
        return page_admitted(app.config, {label, url});
      });
  windows.set_event_sink(
      [&app](const ports::WindowEvent& event) { return on_window_event(app, event); });
  app.presenza.start(presence_settings(app.config), clock, desktop::make_discord_transport());
  barra::install_shortcut_handler(app);
  if (app_data) desktop::install_fatal_record(*app_data / kCrashRecordFile, app.config.version);
  timeline_mark("app made");

  const std::string error = run_setup(app, launch.arguments);
  if (!error.empty()) fatal_failure("avvio di Ardesia: " + error);
  // Later launches are taken only once the app is whole; a single instance
  // that cannot hear them stops the start, as they would wait and fail unseen.
  const auto server = instance.listen(
      loop, [&app](Launch later) { on_second_launch(app, later.arguments, later.working_dir); });
  if (!server) fatal_failure("avvio di Ardesia: istanza unica");
  timeline_mark("listening for later launches");
  return loop.run();
}
