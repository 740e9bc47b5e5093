#pragma once

#include "lib/command_args.h"
#include "base/json.h"

namespace ardesia {
class App;
}

// One handler per page command. Each reads all of its arguments first (a bad
// argument throws ArgumentError before any effect), then acts and returns the
// JSON result. They live with the module that owns the behaviour.
namespace ardesia::commands {

// lib
Json apri_app(App& app, const CommandArgs& args);
Json open_external(App& app, const CommandArgs& args);
Json schermo_intero(App& app, const CommandArgs& args);
Json crash_precedente(App& app, const CommandArgs& args);
Json set_activity(App& app, const CommandArgs& args);
// notifiche
Json notify(App& app, const CommandArgs& args);
// barra
Json set_unread(App& app, const CommandArgs& args);
// media
Json media_state(App& app, const CommandArgs& args);
Json media_stato(App& app, const CommandArgs& args);
Json media_toggle(App& app, const CommandArgs& args);
Json media_volume(App& app, const CommandArgs& args);
Json apri_lettore(App& app, const CommandArgs& args);
Json lettore_chiudi(App& app, const CommandArgs& args);
// menu
Json menu_stato(App& app, const CommandArgs& args);
Json menu_azione(App& app, const CommandArgs& args);
Json menu_misura(App& app, const CommandArgs& args);
Json menu_chiudi(App& app, const CommandArgs& args);
// aggiornamenti
Json apri_store(App& app, const CommandArgs& args);
Json stato_aggiornamento(App& app, const CommandArgs& args);

}  // namespace ardesia::commands
