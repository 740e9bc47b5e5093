#include "barra/shortcuts.h"

#include <array>
#include <string_view>

#include "barra/shortcuts_syntax.h"
#include "lib/app.h"
#include "base/labels.h"
#include "lib/main_window.h"
#include "media/media_state.h"

namespace ardesia::barra {
namespace {

void toggle_main_window(App& app) {
  auto& windows = app.ports.windows;
  // Visibility decides, not focus: a window behind others is still hidden.
  if (windows.exists(labels::kMain) && windows.is_visible(labels::kMain) == true) {
    hide_main(app);
  } else {
    bring_main_forward(app);
  }
}

struct ShortcutRow {
  std::string_view text;
  void (*action)(App&);
};

constexpr std::array<ShortcutRow, 2> kShortcuts{{
    {"ctrl+alt+KeyM", &media::media_toggle},
    {"ctrl+alt+KeyV", &toggle_main_window},
}};

}  // namespace

std::vector<std::string_view> global_shortcut_texts() {
  std::vector<std::string_view> texts;
  for (const auto& row : kShortcuts) texts.push_back(row.text);
  return texts;
}

void install_shortcut_handler(App& app) {
  app.ports.shortcuts.set_handler([&app](const ports::Shortcut& shortcut, ports::KeyState state) {
    on_global_shortcut(app, shortcut, state);
  });
}

void register_global_shortcuts(App& app) {
  for (const auto& row : kShortcuts) {
    if (const auto shortcut = parse_shortcut(row.text)) {
      app.ports.shortcuts.register_shortcut(*shortcut);
    }
  }
}

void on_global_shortcut(App& app, const ports::Shortcut& shortcut, ports::KeyState state) {
  if (state != ports::KeyState::Pressed) return;
  for (const auto& row : kShortcuts) {
    if (parse_shortcut(row.text) == shortcut) {
      row.action(app);
      return;
    }
  }
}

}  // namespace ardesia::barra
