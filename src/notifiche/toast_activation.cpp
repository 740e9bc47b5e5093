#include "notifiche/toast_activation.h"

#include <cstdint>

#include "lib/app.h"
#include "base/labels.h"
#include "lib/main_window.h"
#include "notifiche/quiet_hours.h"
#include "notifiche/show_toast.h"
#include "notifiche/text.h"

namespace ardesia::notifiche {
namespace {

constexpr std::int64_t kSnoozeMs = 3600 * 1000;
constexpr std::int64_t kBusyWaitMs = 300 * 1000;
constexpr int kMaxBusyWaits = 12;

void mark_read(App& app, const std::string& id) {
  if (!app.ports.windows.exists(labels::kMain)) return;
  app.ports.webviews.eval(
      labels::kMain,
      "window.__arDesktopMarkRead && window.__arDesktopMarkRead(" + js_string_literal(id) + ")");
}

void show_snoozed(App& app, const ToastData& data, int busy_waits) {
  if (busy_waits < kMaxBusyWaits && app.ports.notifications.is_busy()) {
    app.ports.clock.run_after(
        kBusyWaitMs, [&app, data, busy_waits] { show_snoozed(app, data, busy_waits + 1); });
    return;
  }
  const bool sound = sound_allowed(app.preferenze.read(), app.ports.clock.local_hour());
  show_toast(app, data, sound);
}

}  // namespace

void on_toast_activated(App& app, const std::string& launch_path, const ToastData& data,
                        const std::string& arguments) {
  if (arguments == kSnoozeArguments) {
    snooze(app, data);
  } else if (arguments.starts_with(kMarkReadPrefix)) {
    app.ports.ui.post(
        [&app, id = arguments.substr(kMarkReadPrefix.size())] { mark_read(app, id); });
  } else {
    app.ports.ui.post([&app, launch_path] { navigate_main(app, launch_path); });
  }
}

void snooze(App& app, ToastData data) {
  app.ports.clock.run_after(kSnoozeMs,
                            [&app, data = std::move(data)] { show_snoozed(app, data, 0); });
}

}  // namespace ardesia::notifiche
