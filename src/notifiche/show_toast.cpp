#include "notifiche/show_toast.h"

#include "aggiornamenti/edition.h"
#include "lib/app.h"
#include "notifiche/toast_activation.h"

namespace ardesia::notifiche {

bool show_toast(App& app, const ToastData& data, bool sound_allowed) {
  auto toast =
      build_toast(toast_app_id(aggiornamenti::package_identity(app), app.config.identifier), data,
                  sound_allowed);
  const ports::ToastActivation on_activated = [&app, launch = launch_path(data.path),
                                               data](const std::string& arguments) {
    on_toast_activated(app, launch, data, arguments);
  };
  auto& notifications = app.ports.notifications;
  auto shown = notifications.show_toast(toast, on_activated);
  if (!shown) {
    toast.app_id = kFallbackAppId;
    shown = notifications.show_toast(toast, on_activated);
  }
  if (!shown) return false;
  app.notifiche.toasts.add(std::move(shown));
  return true;
}

}  // namespace ardesia::notifiche
