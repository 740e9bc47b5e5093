#include "aggiornamenti/edition.h"
#include "barra/shortcuts.h"
#include "base/target_system.h"
#include "lib/app.h"
#include "lib/command_handlers.h"
#include "lib/sign_in_start.h"
#include "media/media_state.h"
#include "preferenze/preferenze.h"

namespace ardesia::commands {
namespace {

Json groups_of(const preferenze::Preferenze& choices) {
  Json groups = Json::array();
  for (const auto& group : preferenze::kGroups) {
    groups.push_back({{"id", group.id}, {"label", group.label}, {"on", choices.*group.enabled}});
  }
  return groups;
}

Json quiet_hour_labels() {
  Json labels = Json::array();
  for (const auto& option : preferenze::kQuietHours) labels.push_back(option.label);
  return labels;
}

}  // namespace

// A fresh snapshot of everything the quick menu shows, read from its owners.
Json menu_stato(App& app, const CommandArgs&) {
  const preferenze::Preferenze choices = app.preferenze.read();
  const media::StatoMusica musica = app.media.read();
  const std::uint32_t unread = app.barra.unread.load();
  const bool store_update = app.updates.store_update.load();
  const bool store = aggiornamenti::is_store_edition(app);
  const bool avvio = sign_in_start_enabled(app);

  Json stato = Json::object();
  stato["nonLette"] = unread;
  stato["store"] = store;
  stato["nuovaVersione"] = store_update;
  stato["avvio"] = avvio;
  stato["avvioEtichetta"] = sign_in_start_label(app.config.os_name);
  stato["gruppi"] = groups_of(choices);
  stato["suoni"] = choices.suoni;
  stato["silenzio"] = choices.silenzio;
  stato["orari"] = quiet_hour_labels();
  stato["discord"] = choices.discord;
  stato["musica"] = {{"titolo", musica.titolo},
                     {"artista", musica.artista},
                     {"suona", musica.suona},
                     {"copertina", musica.copertina}};
  stato["versione"] = app.config.version;
  stato["scorciatoie"] = barra::shortcuts_status_text(app);
  return stato;
}

}  // namespace ardesia::commands
