#include "aggiornamenti/update_notices.h"
#include "aggiornamenti/update_services.h"
#include "base/labels.h"
#include "lib/app.h"
#include "menu/tray_icon.h"

namespace ardesia::aggiornamenti {
namespace {

std::string update_event_script(bool update) {
  return std::string("window.dispatchEvent(new CustomEvent('ar-desktop-update',{detail:") +
         (update ? "true" : "false") + "}))";
}

// The prompt repeats on every pass while an update waits; the page and the
// tray hear only of changes.
void apply_store_answer(App& app, bool update) {
  const bool was = app.updates.store_update.exchange(update);
  if (update) notifiche::notification_path(app, store_prompt_notification());
  if (update == was) return;
  app.ports.webviews.eval(labels::kMain, update_event_script(update));
  menu::tray_refresh(app);
}

void schedule_store_pass(App& app, std::int64_t delay_ms) {
  app.ports.clock.run_after(delay_ms, [&app] {
    app.ports.store_updates.count_updates([&app](std::optional<std::size_t> count) {
      // A Store that cannot be asked leaves the flag as it was.
      if (count) apply_store_answer(app, *count > 0);
      schedule_store_pass(app, kStoreCheckIntervalMs);
    });
  });
}

}  // namespace

void start_store_check(App& app) { schedule_store_pass(app, kFirstStoreCheckMs); }

}  // namespace ardesia::aggiornamenti
