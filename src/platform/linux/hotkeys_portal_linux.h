#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <map>
#include <vector>

#include "ports/hotkeys.h"

namespace ardesia::platform {

// The trigger in the shortcuts syntax the portal reads ("CTRL+ALT+m").
// https://specifications.freedesktop.org/shortcuts-spec/latest/
QString preferred_trigger(const ports::Shortcut& shortcut);

// Global shortcuts through the desktop portal (org.freedesktop.portal.
// GlobalShortcuts), the only way a Wayland client hears of keys pressed in
// other programs. The first registration opens a portal session; once the
// portal answers, every shortcut registered so far is bound in one request
// (a session binds once), with its id, description and preferred trigger.
// The desktop may show the member a dialog and change the trigger; status()
// says where it stands and which trigger the desktop reports.
// https://flatpak.github.io/xdg-desktop-portal/docs/doc-org.freedesktop.portal.GlobalShortcuts.html
class PortalShortcuts final : public QObject, public ports::GlobalShortcuts {
  Q_OBJECT

 public:
  explicit PortalShortcuts(QDBusConnection bus);
  ~PortalShortcuts() override;
  PortalShortcuts(const PortalShortcuts&) = delete;
  PortalShortcuts& operator=(const PortalShortcuts&) = delete;

  void set_handler(Handler handler) override;
  // True when queued for binding; false once the session has bound (the
  // portal binds once) or has failed.
  bool register_shortcut(const ports::Shortcut& shortcut, const ports::ShortcutName& name) override;
  ports::ShortcutStatus status() const override;

 private Q_SLOTS:
  void on_response(const QDBusMessage& message);
  void on_activated(const QDBusMessage& message);
  void on_deactivated(const QDBusMessage& message);
  void on_shortcuts_changed(const QDBusMessage& message);
  void on_session_closed(const QDBusMessage& message);

 private:
  enum class Step { Idle, CreatingSession, Binding, Done };
  struct Entry {
    ports::Shortcut shortcut;
    ports::ShortcutName name;
  };

  void create_session();
  void bind();
  // Calls `method` with the Request whose Response answers it watched first,
  // so an early answer is not missed.
  void request(const QString& method, QVariantList arguments, const QString& token);
  void watch_request(const QString& path);
  void finished_with(ports::ShortcutOutcome outcome);
  void read_triggers(const QVariant& shortcuts);
  void deliver(const QDBusMessage& message, ports::KeyState state);
  QString next_token();

  QDBusConnection bus_;
  Handler handler_;
  std::vector<Entry> entries_;
  Step step_ = Step::Idle;
  ports::ShortcutStatus status_{ports::ShortcutRoute::Portal, ports::ShortcutOutcome::Waiting, {}};
  QString session_;
  std::vector<QString> watched_requests_;
  unsigned tokens_ = 0;
};

}  // namespace ardesia::platform
