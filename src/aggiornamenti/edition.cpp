#include "aggiornamenti/edition.h"

#include "lib/app.h"

namespace ardesia::aggiornamenti {

const std::optional<std::string>& package_identity(App& app) {
  auto& state = app.updates;
  std::call_once(state.identity_once,
                 [&] { state.identity = app.ports.package_identity.family_name(); });
  return state.identity;
}

bool is_store_edition(App& app) { return package_identity(app).has_value(); }

}  // namespace ardesia::aggiornamenti
