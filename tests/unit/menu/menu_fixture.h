#pragma once

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lib/commands.h"
#include "base/labels.h"
#include "menu/menu_log.h"
#include "menu/quick_menu_window.h"
#include "menu/tray_icon.h"
#include "unit/lib/app_fixture.h"

namespace ardesia::testing {

inline const Caller kMenuPage{"menu", "ardesia-app://avvio/menu.html"};

inline ports::WindowSpec hidden_window(const std::string& label) {
  ports::WindowSpec spec;
  spec.label = label;
  spec.visible = false;
  return spec;
}

inline ports::TrayEvent click(ports::MouseButton button, double x = 1900, double y = 1060,
                              ports::ButtonState state = ports::ButtonState::Up) {
  return {ports::TrayEventKind::Click, button, state, x, y};
}

// An app with its tray icon and a hidden main window on one 1920x1080 monitor
// whose taskbar takes the bottom 40 px.
struct MenuFixture : AppFixture {
  explicit MenuFixture(Config config = test_config()) {
    app = std::make_unique<App>(std::move(config), shell.ports());
    shell.windows.create(testing::hidden_window(labels::kMain));
    menu::create_tray_icon(*app);
  }

  FakeWindows::Window* menu_window() { return shell.windows.window(labels::kMenu); }
  bool menu_visible() { return menu_window() != nullptr && menu_window()->visible; }

  // The pre-created hidden menu window, at its creation size on a scale-1 monitor.
  void create_menu() {
    menu::create_quick_menu_window(*app);
    menu_window()->outer = {0, 0, menu::kMenuWidth, menu::kMenuInitialHeight};
  }

  void tray(const ports::TrayEvent& event) { shell.tray.send(menu::kTrayId, event); }
  void right_click(double x = 1900, double y = 1060) {
    tray(click(ports::MouseButton::Right, x, y));
  }

  CommandOutcome menu_command(const std::string& name, const Json& args = Json::object()) {
    return dispatch_command(*app, kMenuPage, name, args);
  }

  std::vector<std::string> menu_scripts() { return shell.webviews.scripts_in(labels::kMenu); }
  int count_in_log(const std::string& entry) {
    const auto log = shell.windows.log();
    return static_cast<int>(std::count(log.begin(), log.end(), entry));
  }

  std::vector<std::string> log_lines() {
    std::ifstream file(*menu::menu_log_path(*app));
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
  }
  // The log lines without their leading time.
  std::vector<std::string> log_messages() {
    std::vector<std::string> messages;
    for (const std::string& line : log_lines()) messages.push_back(line.substr(line.find(' ') + 1));
    return messages;
  }
};

inline constexpr const char* kApri = "window.__arMenu && window.__arMenu.apri()";
inline constexpr const char* kChiuso = "window.__arMenu && window.__arMenu.chiuso()";
inline constexpr const char* kAggiorna = "window.__arMenu && window.__arMenu.aggiorna()";

}  // namespace ardesia::testing
