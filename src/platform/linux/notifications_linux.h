#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>
#include <optional>
#include <string>

#include "shell/notifications.h"

namespace ardesia::platform {

// Toasts through the desktop's notification server (org.freedesktop.Notifications):
// the buttons become actions, a click on the body arrives as the "default"
// action, the sound becomes a "sound-name" or "suppress-sound" hint.
// https://specifications.freedesktop.org/notification-spec/latest/
//
// Sounds, from the freedesktop sound naming spec: IM "message-new-instant",
// Reminder "alarm-clock-elapsed", SMS "message-new-email" (themes without it
// fall back to "message"); Default sends no hint, so the server's own sound
// plays.
//
// Build it on the UI thread: the server's signals are handled there. The
// other calls are safe from any thread.
class FreedesktopNotifications final : public QObject, public shell::Notifications {
  Q_OBJECT

 public:
  explicit FreedesktopNotifications(QString desktop_entry = QStringLiteral("it.ardesia.desktop"),
                                    QDBusConnection bus = QDBusConnection::sessionBus(),
                                    QObject* parent = nullptr);
  ~FreedesktopNotifications() override;

  std::unique_ptr<shell::ShownToast> show_toast(const shell::Toast& toast,
                                                shell::ToastActivation on_activated) override;
  bool show_plain(const std::string& title, const std::string& body) override;
  // The server's "Inhibited" property (do not disturb), or dunst's "paused";
  // not busy when the server reports neither.
  bool is_busy() override;

  struct ActiveToasts;

 private Q_SLOTS:
  void on_action_invoked(uint id, const QString& action_key);
  void on_notification_closed(uint id, uint reason);

 private:
  std::optional<uint> notify(const std::string& title, const std::string& body,
                             const QStringList& actions, QVariantMap hints);

  QString desktop_entry_;
  QDBusConnection bus_;
  std::shared_ptr<ActiveToasts> active_;
};

}  // namespace ardesia::platform
