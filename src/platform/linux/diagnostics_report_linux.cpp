#include "platform/linux/diagnostics_report_linux.h"

#include <algorithm>

namespace ardesia::platform {
namespace {

constexpr const char* kWorks = "  ✓ ";
constexpr const char* kMissing = "  ✗ ";
constexpr const char* kUnsure = "  ? ";

bool has(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

std::string joined(const std::vector<std::string>& items, const char* separator) {
  std::string text;
  for (const auto& item : items) {
    if (!text.empty()) text += separator;
    text += item;
  }
  return text;
}

std::string notifications_line(const DiagnosticFacts& facts) {
  if (!facts.notification_server) {
    return std::string(kMissing) +
           "Notifiche: nessun server delle notifiche risponde; non vedrai le notifiche del sito.";
  }
  const auto& server = *facts.notification_server;
  std::string line = std::string(kWorks) + "Notifiche: " + server.name;
  if (!server.version.empty()) line += " " + server.version;
  if (!server.vendor.empty()) line += " (" + server.vendor + ")";
  line += has(server.capabilities, "actions")
              ? "; pulsanti Apri, Segna come letta e Tra un'ora"
              : "; niente pulsanti, un clic non apre la pagina";
  line += has(server.capabilities, "body-markup") ? "; testo formattato" : "; testo semplice";
  if (!server.capabilities.empty()) line += ".\n      Capacità: " + joined(server.capabilities, ", ");
  return line + ".";
}

std::string do_not_disturb_line(const DiagnosticFacts& facts) {
  if (!facts.notification_server) return {};
  if (!facts.do_not_disturb) {
    return std::string(kUnsure) + "Non disturbare: il server non dice se è attivo.";
  }
  if (*facts.do_not_disturb) {
    return std::string(kWorks) +
           "Non disturbare: attivo; le notifiche arrivano al server, che le tiene per dopo.";
  }
  return std::string(kWorks) + "Non disturbare: spento.";
}

constexpr const char* kNoTray =
    "chiudendo la finestra Ardesia la riduce a icona; per riaprirla avviala di nuovo.";

std::string tray_line(const DiagnosticFacts& facts) {
  if (facts.status_notifier_watcher && facts.status_notifier_host) {
    std::string line = std::string(kWorks) + "Icona nell'area di notifica: StatusNotifier";
    if (facts.status_notifier_program) line += " (" + *facts.status_notifier_program + ")";
    return line + ".";
  }
  if (facts.xembed_tray && facts.wayland) {
    return std::string(kMissing) +
           "Icona nell'area di notifica: c'è un'area XEmbed, che non accoglie le finestre "
           "Wayland; " +
           kNoTray;
  }
  if (facts.xembed_tray) {
    return std::string(kWorks) + "Icona nell'area di notifica: area di notifica XEmbed.";
  }
  if (facts.status_notifier_watcher) {
    return std::string(kUnsure) +
           "Icona nell'area di notifica: c'è un StatusNotifierWatcher ma nessun pannello "
           "la mostra.";
  }
  return std::string(kMissing) + "Icona nell'area di notifica: nessuna; " + kNoTray;
}

std::string portal_line(const DiagnosticFacts& facts) {
  if (!facts.shortcut_portal) {
    return std::string(kMissing) +
           "Scorciatoie Ctrl+Alt+M e Ctrl+Alt+V: sessione Wayland senza il portale "
           "GlobalShortcuts; qui non funzionano.";
  }
  return std::string(kWorks) +
         "Scorciatoie Ctrl+Alt+M e Ctrl+Alt+V: tramite il portale del desktop (GlobalShortcuts, "
         "versione " +
         std::to_string(*facts.shortcut_portal) +
         "); il desktop può chiedere conferma, e i tasti si cambiano nelle sue impostazioni.";
}

std::string shortcuts_lines(const DiagnosticFacts& facts) {
  if (facts.wayland) return portal_line(facts);
  std::string lines;
  for (const auto& shortcut : facts.shortcuts) {
    if (!lines.empty()) lines += "\n";
    lines += shortcut.available
                 ? std::string(kWorks) + "Scorciatoia " + shortcut.keys +
                       ": disponibile (tasti del server X)."
                 : std::string(kMissing) + "Scorciatoia " + shortcut.keys +
                       ": occupata (da un altro programma o da Ardesia già aperta) o senza "
                       "server X.";
  }
  return lines;
}

std::string windows_line(const DiagnosticFacts& facts) {
  if (!facts.wayland) return {};
  return std::string(kUnsure) +
         "Finestre: su Wayland le colloca il desktop; la posizione salvata, l'angolo del lettore "
         "e il menu rapido accanto all'icona non si applicano, e non si vede se un altro "
         "programma è a schermo intero (le notifiche arrivano anche allora).";
}

std::string discord_line(const DiagnosticFacts& facts) {
  if (facts.discord_socket) {
    return std::string(kWorks) + "Discord: trovato in " + *facts.discord_socket + ".";
  }
  return std::string(kMissing) + "Discord: non trovato (cercato in " +
         joined(facts.discord_folders, ", ") + "); avvia Discord per mostrare cosa ascolti.";
}

std::string autostart_line(const DiagnosticFacts& facts) {
  if (!facts.autostart) {
    return std::string(kUnsure) + "Avvio all'accesso: non si riesce a leggere " +
           facts.autostart_entry + ".";
  }
  return std::string(kWorks) + "Avvio all'accesso: " + (*facts.autostart ? "attivo" : "spento") +
         " (" + facts.autostart_entry + ").";
}

std::string scheme_line(const DiagnosticFacts& facts) {
  if (!facts.scheme_entry) {
    return std::string(kMissing) +
           "Link ardesia://: nessuna voce li gestisce; apri Ardesia una volta per registrarla.";
  }
  if (facts.scheme_default && *facts.scheme_default != facts.own_desktop_id) {
    return std::string(kMissing) + "Link ardesia://: li apre " + *facts.scheme_default +
           " invece di Ardesia (" + *facts.scheme_entry + ").";
  }
  return std::string(kWorks) + "Link ardesia://: li apre Ardesia (" + *facts.scheme_entry + ").";
}

std::string update_line(const DiagnosticFacts& facts) {
  return facts.update_key
             ? std::string(kWorks) + "Aggiornamenti: chiave di verifica presente."
             : std::string(kMissing) +
                   "Aggiornamenti: questa versione non ha la chiave di verifica e non si "
                   "aggiorna da sola.";
}

std::string app_data_line(const DiagnosticFacts& facts) {
  if (!facts.app_data) {
    return std::string(kMissing) + "Cartella dei dati: sconosciuta; le preferenze non si salvano.";
  }
  return facts.app_data_writable
             ? std::string(kWorks) + "Cartella dei dati: " + *facts.app_data + ", scrivibile."
             : std::string(kMissing) + "Cartella dei dati: " + *facts.app_data +
                   ", non scrivibile; le preferenze non si salvano.";
}

}  // namespace

std::string diagnostics_text(const DiagnosticFacts& facts) {
  std::string text = "Ardesia " + facts.version + ": cosa funziona su questo desktop\n\n";
  for (const auto& line :
       {notifications_line(facts), do_not_disturb_line(facts), tray_line(facts),
        shortcuts_lines(facts), windows_line(facts), discord_line(facts), autostart_line(facts),
        scheme_line(facts), update_line(facts), app_data_line(facts)}) {
    if (!line.empty()) text += line + "\n";
  }
  return text;
}

}  // namespace ardesia::platform
