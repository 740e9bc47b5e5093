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
  // Visibility decides, not focus: a window behind others is still put away.
  if (main_in_view(app)) {
    put_main_away(app);
  } else {
    bring_main_forward(app);
  }
}

struct ShortcutRow {
  std::string_view text;
  // How the desktop's shortcut settings list it (the portal); never changes.
  std::string_view id;
  std::string_view description;
  void (*action)(App&);
};

constexpr std::array<ShortcutRow, 2> kShortcuts{{
    {"ctrl+alt+KeyM", "musica", "Riproduci o metti in pausa la musica di Ardesia",
     &media::media_toggle},
    {"ctrl+alt+KeyV", "finestra", "Mostra o nascondi la finestra di Ardesia",
     &toggle_main_window},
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
      app.ports.shortcuts.register_shortcut(
          *shortcut, {std::string(row.id), std::string(row.description)});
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
