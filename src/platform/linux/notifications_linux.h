#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ports/notifications.h"

class QDBusServiceWatcher;

namespace ardesia::platform {

// How the app names itself to the notification server, and how long it waits.
struct NotificationServerSettings {
  QString desktop_entry = QStringLiteral("it.ardesia.desktop");
  // An icon name from the icon theme, or a file:// URI.
  QString icon = QStringLiteral("it.ardesia.desktop");
  std::chrono::milliseconds call_timeout{3000};
  // How long a server that let a call time out counts as gone.
  std::chrono::milliseconds gone_for{std::chrono::minutes(2)};
};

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
// Every call to the server is asynchronous: a slow server never holds up the
// caller. The server's capabilities are read once per server; a server that
// lets a call time out counts as gone for a while, and nothing is sent to it
// meanwhile.
//
// Build it on the UI thread: replies and the server's signals are handled
// there. The port's calls are safe from any thread.
class FreedesktopNotifications final : public QObject, public ports::Notifications {
  Q_OBJECT

 public:
  using Settings = NotificationServerSettings;
  // Asked by is_busy; none means never busy.
  using BusyCheck = std::function<bool()>;

  explicit FreedesktopNotifications(QDBusConnection bus = QDBusConnection::sessionBus(),
                                    BusyCheck busy = {}, Settings settings = Settings(),
                                    QObject* parent = nullptr);
  ~FreedesktopNotifications() override;

  // A handle at once when the server may be there; its buttons work once the
  // server has answered. Null while the server is missing or counted gone.
  std::unique_ptr<ports::ShownToast> show_toast(const ports::Toast& toast,
                                                ports::ToastActivation on_activated) override;
  bool show_plain(const std::string& title, const std::string& body) override;
  // Busy is the check given at construction (a full-screen program), never
  // the server's do-not-disturb: under it the server keeps or hides the
  // notification as the member chose.
  bool is_busy() override;

  struct ActiveToasts;
  struct ToastSlot;

 private Q_SLOTS:
  void on_action_invoked(uint id, const QString& action_key);
  void on_notification_closed(uint id, uint reason);
  void on_owner_changed(const QString& service, const QString& old_owner,
                        const QString& new_owner);

 private:
  struct Outgoing {
    QString title;
    QString body;
    QStringList actions;  // key, label, key, label...
    QVariantMap hints;
    std::shared_ptr<ToastSlot> slot;  // none for a plain notification
  };

  bool server_may_answer() const;
  void mark_gone();
  void send(Outgoing outgoing);
  void send_on_ui_thread(Outgoing outgoing);
  void ask_capabilities();
  void call_notify(const Outgoing& outgoing);
  void on_notify_reply(const QDBusMessage& reply, const Outgoing& outgoing);

  QDBusConnection bus_;
  BusyCheck busy_;
  Settings settings_;
  std::shared_ptr<ActiveToasts> active_;
  QDBusServiceWatcher* owner_watcher_;
  // Steady-clock milliseconds until which the server counts as gone.
  std::atomic<std::int64_t> gone_until_ms_{0};
  // UI thread only: the server's capabilities once read, and what waits for them.
  std::optional<QStringList> capabilities_;
  bool asking_capabilities_ = false;
  std::vector<Outgoing> waiting_;
};

}  // namespace ardesia::platform
