#pragma once

#include <atomic>
#include <string>

#include "ports/window_events.h"
#include "ports/windows.h"

namespace ardesia {

class App;
struct Config;

struct MainWindowState {
  // Set the first time the close notice is due; the notice shows once per run.
  std::atomic<bool> close_notice_shown{false};
  // The same for the notice of a desktop with no tray, which says why the
  // window was minimised instead.
  std::atomic<bool> no_tray_notice_shown{false};
  // Put away by minimising (no tray): a desktop may not say it is iconic.
  std::atomic<bool> minimised{false};
};

// "index.html" for the last page "/", else "index.html?p=<last page>".
std::string start_page_for(const std::string& last_page);

// Sets the version and OS globals at document start.
std::string globals_script(const Config& config);

// The main window's attributes, scripts and navigation handler.
ports::WindowSpec main_window_spec(App& app, const std::string& last_page, bool hidden);

// Bring main window forward: unminimize, show, focus, then leave rest mode.
void bring_main_forward(App& app);
// Hide main window, then enter rest mode.
void hide_main(App& app);
// Hides the main window where a tray leads back to it; without a tray host
// minimises it instead (a hidden window would be out of reach), and enters
// rest mode either way.
void put_main_away(App& app);
// Whether the member sees the main window: shown and not put away iconic.
bool main_in_view(App& app);
void set_rest_mode(App& app, bool on);
// Loads the site origin + path in the main window and brings it forward;
// "store:" opens the Store page instead.
void navigate_main(App& app, std::string path);

// Window events of every window. Returns true when a close must be cancelled.
bool on_window_event(App& app, const ports::WindowEvent& event);

}  // namespace ardesia
