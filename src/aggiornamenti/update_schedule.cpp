#include "aggiornamenti/edition.h"
#include "aggiornamenti/update_check.h"
#include "aggiornamenti/update_services.h"
#include "lib/app.h"

namespace ardesia::aggiornamenti {
namespace {

void schedule_update_check(App& app, std::int64_t delay_ms) {
  app.ports.clock.run_after(delay_ms, [&app] {
    update_check(app, /*manual=*/false);
    schedule_update_check(app, kUpdateCheckIntervalMs);
  });
}

}  // namespace

void start_update_services(App& app) {
  if (is_store_edition(app)) {
    start_store_check(app);
  } else {
    start_update_schedule(app);
  }
}

void start_update_schedule(App& app) {
  tell_if_update_did_not_take(app);
  schedule_update_check(app, kFirstUpdateCheckMs);
}

}  // namespace ardesia::aggiornamenti
