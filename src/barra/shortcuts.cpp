#include "barra/shortcuts.h"

#include <array>
#include <string>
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
    {"ctrl+alt+KeyV", "finestra", "Mostra o nascondi la finestra di Ardesia", &toggle_main_window},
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
      if (!app.ports.shortcuts.register_shortcut(
              *shortcut, {std::string(row.id), std::string(row.description)})) {
        app.barra.shortcuts_refused.push_back(readable_shortcut(*shortcut));
      }
    }
  }
}

std::string shortcuts_status_text(App& app) {
  const ports::ShortcutStatus status = app.ports.shortcuts.status();
  const auto& refused = app.barra.shortcuts_refused;
  // Each shortcut as the desktop reports its trigger, else as asked.
  const auto bound = [&] {
    std::string text;
    for (const auto& row : kShortcuts) {
      const auto shortcut = parse_shortcut(row.text);
      if (!shortcut) continue;
      const auto trigger = status.triggers.find(std::string(row.id));
      if (!text.empty()) text += " · ";
      text += (trigger != status.triggers.end() ? trigger->second : readable_shortcut(*shortcut)) +
              ": " + std::string(row.id);
    }
    return text;
  };
  switch (status.route) {
    case ports::ShortcutRoute::None:
      return "Scorciatoie globali non disponibili su questo desktop";
    case ports::ShortcutRoute::KeyGrabs: {
      if (refused.empty()) return bound();
      std::string taken;
      for (const auto& keys : refused) taken += (taken.empty() ? "" : ", ") + keys;
      return taken + ": già in uso da un altro programma";
    }
    case ports::ShortcutRoute::Portal:
      break;
  }
  switch (status.outcome) {
    case ports::ShortcutOutcome::Waiting:
      return "Scorciatoie: in attesa della conferma del desktop";
    case ports::ShortcutOutcome::Bound:
      return bound();
    case ports::ShortcutOutcome::Denied:
      return "Scorciatoie rifiutate dal desktop: si attivano dalle sue impostazioni";
    case ports::ShortcutOutcome::PortalMissing:
      return "Scorciatoie globali non disponibili: il desktop non ha il portale GlobalShortcuts";
    case ports::ShortcutOutcome::SessionClosed:
      return "Scorciatoie chiuse dal desktop: tornano al prossimo avvio di Ardesia";
    case ports::ShortcutOutcome::Failed:
      break;
  }
  return "Scorciatoie non registrate: il desktop ha dato un errore";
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
