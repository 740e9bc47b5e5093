#include "aggiornamenti/store_page.h"
#include "lib/app.h"
#include "lib/command_handlers.h"

namespace ardesia::commands {

Json apri_store(App& app, const CommandArgs&) {
  aggiornamenti::open_store_page(app);
  return nullptr;
}

Json stato_aggiornamento(App& app, const CommandArgs&) { return app.updates.store_update.load(); }

}  // namespace ardesia::commands
