#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/linux/diagnostics_report_linux.h"

namespace ardesia::platform {
namespace {

// A desktop where everything works.
DiagnosticFacts healthy() {
  DiagnosticFacts facts;
  facts.version = "1.2.3";
  facts.notification_server =
      NotificationServerFacts{"dunst", "knopwob", "1.9.0", {"actions", "body", "body-markup"}};
  facts.do_not_disturb = false;
  facts.status_notifier_watcher = true;
  facts.status_notifier_host = true;
  facts.shortcuts = {{"Ctrl+Alt+M", true}, {"Ctrl+Alt+V", true}};
  facts.discord_socket = "/run/user/1000/discord-ipc-0";
  facts.discord_folders = {"/run/user/1000", "/tmp"};
  facts.autostart = true;
  facts.autostart_entry = "/home/m/.config/autostart/ardesia.desktop";
  facts.scheme_entry = "/usr/share/applications/it.ardesia.desktop.desktop";
  facts.scheme_default = "it.ardesia.desktop.desktop";
  facts.own_desktop_id = "it.ardesia.desktop.desktop";
  facts.update_key = true;
  facts.app_data = "/home/m/.config/it.ardesia.desktop";
  facts.app_data_writable = true;
  return facts;
}

TEST(DiagnosticsReport, AHealthyDesktopHasEveryLineTicked) {
  EXPECT_EQ(diagnostics_text(healthy()),
            "Ardesia 1.2.3: cosa funziona su questo desktop\n\n"
            "  ✓ Notifiche: dunst 1.9.0 (knopwob); pulsanti Apri, Segna come letta e Tra "
            "un'ora; testo formattato.\n"
            "      Capacità: actions, body, body-markup.\n"
            "  ✓ Non disturbare: spento.\n"
            "  ✓ Icona nell'area di notifica: StatusNotifier.\n"
            "  ✓ Scorciatoia Ctrl+Alt+M: disponibile (tasti del server X).\n"
            "  ✓ Scorciatoia Ctrl+Alt+V: disponibile (tasti del server X).\n"
            "  ✓ Discord: trovato in /run/user/1000/discord-ipc-0.\n"
            "  ✓ Avvio all'accesso: attivo (/home/m/.config/autostart/ardesia.desktop).\n"
            "  ✓ Link ardesia://: li apre Ardesia "
            "(/usr/share/applications/it.ardesia.desktop.desktop).\n"
            "  ✓ Aggiornamenti: chiave di verifica presente.\n"
            "  ✓ Cartella dei dati: /home/m/.config/it.ardesia.desktop, scrivibile.\n");
}

TEST(DiagnosticsReport, EachMissingPieceIsToldInItsLine) {
  struct Case {
    const char* name;
    void (*change)(DiagnosticFacts&);
    std::string line;  // must appear whole
    std::string gone;  // must not appear; empty: no check
  };
  const std::vector<Case> cases = {
      {"no server", [](DiagnosticFacts& f) { f.notification_server.reset(); },
       "  ✗ Notifiche: nessun server delle notifiche risponde; non vedrai le notifiche del "
       "sito.\n",
       "Non disturbare"},
      {"no actions, plain body",
       [](DiagnosticFacts& f) { f.notification_server->capabilities = {"body"}; },
       "niente pulsanti, un clic non apre la pagina; testo semplice.", ""},
      {"do not disturb on", [](DiagnosticFacts& f) { f.do_not_disturb = true; },
       "  ✓ Non disturbare: attivo; le notifiche arrivano al server, che le tiene per dopo.\n", ""},
      {"do not disturb unknown", [](DiagnosticFacts& f) { f.do_not_disturb.reset(); },
       "  ? Non disturbare: il server non dice se è attivo.\n", ""},
      {"xembed tray only",
       [](DiagnosticFacts& f) {
         f.status_notifier_watcher = f.status_notifier_host = false;
         f.xembed_tray = true;
       },
       "  ✓ Icona nell'area di notifica: area di notifica XEmbed.\n", ""},
      {"watcher without host", [](DiagnosticFacts& f) { f.status_notifier_host = false; },
       "  ? Icona nell'area di notifica: c'è un StatusNotifierWatcher ma nessun pannello la "
       "mostra.\n",
       ""},
      {"no tray",
       [](DiagnosticFacts& f) { f.status_notifier_watcher = f.status_notifier_host = false; },
       "  ✗ Icona nell'area di notifica: nessuna;", ""},
      {"tray host named", [](DiagnosticFacts& f) { f.status_notifier_program = "plasmashell"; },
       "  ✓ Icona nell'area di notifica: StatusNotifier (plasmashell).\n", ""},
      {"no tray: closing minimises",
       [](DiagnosticFacts& f) { f.status_notifier_watcher = f.status_notifier_host = false; },
       "nessuna; chiudendo la finestra Ardesia la riduce a icona; per riaprirla avviala di "
       "nuovo.\n",
       ""},
      {"wayland: an xembed tray holds no wayland window",
       [](DiagnosticFacts& f) {
         f.wayland = true;
         f.status_notifier_watcher = f.status_notifier_host = false;
         f.xembed_tray = true;
       },
       "  ✗ Icona nell'area di notifica: c'è un'area XEmbed, che non accoglie le finestre "
       "Wayland;",
       "XEmbed.\n"},
      {"wayland with the portal",
       [](DiagnosticFacts& f) {
         f.wayland = true;
         f.shortcut_portal = 1;
       },
       "  ✓ Scorciatoie Ctrl+Alt+M e Ctrl+Alt+V: tramite il portale del desktop "
       "(GlobalShortcuts, versione 1);",
       "Scorciatoia Ctrl+Alt+M:"},
      {"wayland without the portal", [](DiagnosticFacts& f) { f.wayland = true; },
       "  ✗ Scorciatoie Ctrl+Alt+M e Ctrl+Alt+V: sessione Wayland senza il portale "
       "GlobalShortcuts; qui non funzionano.\n",
       ""},
      {"wayland places the windows", [](DiagnosticFacts& f) { f.wayland = true; },
       "  ? Finestre: su Wayland le colloca il desktop;", ""},
      {"shortcut taken", [](DiagnosticFacts& f) { f.shortcuts[1].available = false; },
       "  ✗ Scorciatoia Ctrl+Alt+V: occupata", ""},
      {"no discord", [](DiagnosticFacts& f) { f.discord_socket.reset(); },
       "  ✗ Discord: non trovato (cercato in /run/user/1000, /tmp);", ""},
      {"autostart off", [](DiagnosticFacts& f) { f.autostart = false; },
       "  ✓ Avvio all'accesso: spento (", ""},
      {"no scheme entry", [](DiagnosticFacts& f) { f.scheme_entry.reset(); },
       "  ✗ Link ardesia://: nessuna voce li gestisce;", ""},
      {"another default handler", [](DiagnosticFacts& f) { f.scheme_default = "altro.desktop"; },
       "  ✗ Link ardesia://: li apre altro.desktop invece di Ardesia", ""},
      {"no update key", [](DiagnosticFacts& f) { f.update_key = false; },
       "  ✗ Aggiornamenti: questa versione non ha la chiave di verifica", ""},
      {"data folder read-only", [](DiagnosticFacts& f) { f.app_data_writable = false; },
       "  ✗ Cartella dei dati: /home/m/.config/it.ardesia.desktop, non scrivibile;", ""},
      {"no data folder", [](DiagnosticFacts& f) { f.app_data.reset(); },
       "  ✗ Cartella dei dati: sconosciuta;", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto facts = healthy();
    c.change(facts);
    const std::string text = diagnostics_text(facts);
    EXPECT_NE(text.find(c.line), std::string::npos) << text;
    if (!c.gone.empty()) {
      EXPECT_EQ(text.find(c.gone), std::string::npos) << text;
    }
  }
}

}  // namespace
}  // namespace ardesia::platform
