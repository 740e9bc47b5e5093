#include "lib/app.h"
#include "lib/command_handlers.h"

namespace ardesia::commands {

Json apri_store(App&, const CommandArgs&) { return nullptr; }
Json stato_aggiornamento(App&, const CommandArgs&) { return false; }

}  // namespace ardesia::commands
