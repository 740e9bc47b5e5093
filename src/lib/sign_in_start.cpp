#include "lib/sign_in_start.h"

#include "aggiornamenti/edition.h"
#include "lib/app.h"
#include "menu/tray_icon.h"

namespace ardesia {
namespace {

using ports::StartupTaskState;

bool task_on(std::optional<StartupTaskState> state) {
  return state == StartupTaskState::Enabled || state == StartupTaskState::EnabledByPolicy;
}

// Enabled: switch it off. Enabled by policy: the member cannot change it.
// Any off state: ask Windows, which may ask the member or refuse.
void toggle_startup_task(ports::StartupTask& task) {
  const auto state = task.state();
  if (!state) return;
  switch (*state) {
    case StartupTaskState::Enabled:
      task.disable();
      return;
    case StartupTaskState::EnabledByPolicy:
      return;
    case StartupTaskState::Disabled:
    case StartupTaskState::DisabledByUser:
    case StartupTaskState::DisabledByPolicy:
      task.request_enable();
      return;
  }
}

}  // namespace

bool sign_in_start_enabled(App& app) {
  if (aggiornamenti::is_store_edition(app)) return task_on(app.ports.startup_task.state());
  return app.ports.autostart.is_enabled().value_or(false);
}

void toggle_sign_in_start(App& app) {
  if (aggiornamenti::is_store_edition(app)) {
    const bool started = app.sign_in_start.start([&app] {
      toggle_startup_task(app.ports.startup_task);
      app.ports.ui.post([&app] { menu::tray_refresh(app); });
    });
    // With no thread to ask Windows on, the switch stays as it was.
    if (!started) menu::tray_refresh(app);
    return;
  }
  auto& autostart = app.ports.autostart;
  if (autostart.is_enabled() == true) {
    autostart.disable();
  } else {
    autostart.enable();
  }
  menu::tray_refresh(app);
}

}  // namespace ardesia
