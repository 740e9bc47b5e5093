#pragma once

#include "aggiornamenti/update_state.h"
#include "barra/barra_state.h"
#include "lib/config.h"
#include "lib/deep_links.h"
#include "lib/last_page.h"
#include "lib/main_window.h"
#include "lib/ports.h"
#include "lib/top_documents.h"
#include "lib/worker_threads.h"
#include "media/media_state.h"
#include "menu/quick_menu_state.h"
#include "notifiche/notifiche_state.h"
#include "preferenze/live_preferenze.h"
#include "presenza/presenza.h"

namespace ardesia {

// The running application: configuration, the desktop ports and the state of
// every module. One per process; tests make as many as they like.
class App {
 public:
  App(Config app_config, Ports app_ports) : config(std::move(app_config)), ports(app_ports) {}
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  const Config config;
  Ports ports;

  MainWindowState main_window;
  TopDocuments top_documents;
  LastPage last_page;
  media::MediaState media;
  Presenza presenza;
  aggiornamenti::UpdateState updates;
  barra::BarraState barra;
  menu::QuickMenuState quick_menu;
  preferenze::LivePreferenze preferenze;
  notifiche::NotificheState notifiche;
  DeepLinkState deep_links;
  // Store-edition start-at-sign-in toggles: Windows blocks them.
  WorkerThreads sign_in_start;
};

}  // namespace ardesia
