#include "notifiche/notification_path.h"

#include "barra/attention.h"
#include "lib/app.h"
#include "lib/app_files.h"
#include "notifiche/classification.h"
#include "notifiche/quiet_hours.h"
#include "notifiche/show_toast.h"
#include "notifiche/text.h"

namespace ardesia::notifiche {
namespace {

constexpr std::size_t kTitleChars = 120;
constexpr std::size_t kBodyChars = 300;

}  // namespace

void notification_path(App& app, const Notification& notification) {
  const auto preferenze = app.preferenze.read();
  const std::string_view group = classify(notification.kind);
  if (!preferenze::group_switch(preferenze, group)) return;
  const ToastData data{first_chars(valid_utf8(notification.title), kTitleChars),
                       first_chars(valid_utf8(notification.body), kBodyChars), notification.path,
                       std::string(group), notification.id};
  if (app.ports.notifications.is_busy()) return;
  barra::attention(app);
  const bool sound = sound_allowed(preferenze, app.ports.clock.local_hour());
  if (!show_toast(app, data, sound)) app.ports.notifications.show_plain(data.title, data.body);
}

}  // namespace ardesia::notifiche
