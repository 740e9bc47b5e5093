#include "platform/linux/hotkeys_portal_linux.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <algorithm>
#include <random>

namespace {

// One entry of the portal's a(sa{sv}) shortcut lists.
struct PortalShortcut {
  QString id;
  QVariantMap properties;
};
using PortalShortcutList = QList<PortalShortcut>;

QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut) {
  argument.beginStructure();
  argument << shortcut.id << shortcut.properties;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut) {
  argument.beginStructure();
  argument >> shortcut.id >> shortcut.properties;
  argument.endStructure();
  return argument;
}

}  // namespace

Q_DECLARE_METATYPE(PortalShortcut)

namespace ardesia::platform {
namespace {

const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kShortcuts = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");
const QString kSession = QStringLiteral("org.freedesktop.portal.Session");

// Errors that mean this desktop has no such portal (none at all, or one from
// before global shortcuts).
bool portal_missing(const QDBusError& error) {
  switch (error.type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::UnknownMethod:
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownObject:
      return true;
    default:
      return false;
  }
}

ports::ShortcutOutcome outcome_of(const QDBusError& error) {
  if (portal_missing(error)) return ports::ShortcutOutcome::PortalMissing;
  if (error.type() == QDBusError::AccessDenied) return ports::ShortcutOutcome::Denied;
  return ports::ShortcutOutcome::Failed;
}

// The portal sends the session handle as a string; some send an object path.
QString path_text(const QVariant& value) {
  if (value.metaType() == QMetaType::fromType<QDBusObjectPath>()) {
    return value.value<QDBusObjectPath>().path();
  }
  return value.toString();
}

PortalShortcutList shortcut_list(const QVariant& value) {
  if (value.metaType() == QMetaType::fromType<QDBusArgument>()) {
    return qdbus_cast<PortalShortcutList>(value.value<QDBusArgument>());
  }
  return value.value<PortalShortcutList>();
}

// The unique bus name as the portal spells it in request paths: ":1.42" -> "1_42".
QString sender_part(const QDBusConnection& bus) {
  QString name = bus.baseService();
  if (name.startsWith(':')) name.remove(0, 1);
  return name.replace('.', '_');
}

}  // namespace

QString preferred_trigger(const ports::Shortcut& shortcut) {
  QString trigger;
  if (shortcut.modifiers.control) trigger += QStringLiteral("CTRL+");
  if (shortcut.modifiers.alt) trigger += QStringLiteral("ALT+");
  if (shortcut.modifiers.shift) trigger += QStringLiteral("SHIFT+");
  if (shortcut.modifiers.super) trigger += QStringLiteral("LOGO+");
  return trigger +
         (shortcut.key == ports::PhysicalKey::KeyM ? QStringLiteral("m") : QStringLiteral("v"));
}

PortalShortcuts::PortalShortcuts(QDBusConnection bus) : bus_(std::move(bus)) {
  qDBusRegisterMetaType<PortalShortcut>();
  qDBusRegisterMetaType<PortalShortcutList>();
  bus_.connect(kPortal, kPortalPath, kShortcuts, QStringLiteral("Activated"), this,
               SLOT(on_activated(QDBusMessage)));
  bus_.connect(kPortal, kPortalPath, kShortcuts, QStringLiteral("Deactivated"), this,
               SLOT(on_deactivated(QDBusMessage)));
  bus_.connect(kPortal, kPortalPath, kShortcuts, QStringLiteral("ShortcutsChanged"), this,
               SLOT(on_shortcuts_changed(QDBusMessage)));
}

PortalShortcuts::~PortalShortcuts() {
  // The session ends with our connection anyway; closing it says so at once.
  if (!session_.isEmpty() && status_.outcome != ports::ShortcutOutcome::SessionClosed) {
    bus_.asyncCall(
        QDBusMessage::createMethodCall(kPortal, session_, kSession, QStringLiteral("Close")));
  }
}

void PortalShortcuts::set_handler(Handler handler) { handler_ = std::move(handler); }

bool PortalShortcuts::register_shortcut(const ports::Shortcut& shortcut,
                                        const ports::ShortcutName& name) {
  if (step_ == Step::Binding || step_ == Step::Done) return false;
  if (!bus_.isConnected()) {
    finished_with(ports::ShortcutOutcome::PortalMissing);
    return false;
  }
  entries_.push_back({shortcut, name});
  if (step_ == Step::Idle) create_session();
  return true;
}

ports::ShortcutStatus PortalShortcuts::status() const { return status_; }

QString PortalShortcuts::next_token() {
  // Unique within this connection; the random part keeps a restarted
  // program's tokens apart from a request of its last run still pending.
  static std::random_device random;
  return QStringLiteral("ardesia_%1_%2").arg(++tokens_).arg(random());
}

void PortalShortcuts::create_session() {
  step_ = Step::CreatingSession;
  const QString token = next_token();
  const QVariantMap options{{QStringLiteral("handle_token"), token},
                            {QStringLiteral("session_handle_token"), next_token()}};
  request(QStringLiteral("CreateSession"), {options}, token);
}

void PortalShortcuts::bind() {
  step_ = Step::Binding;
  PortalShortcutList shortcuts;
  for (const auto& entry : entries_) {
    shortcuts.push_back(
        {QString::fromStdString(entry.name.id),
         {{QStringLiteral("description"), QString::fromStdString(entry.name.description)},
          {QStringLiteral("preferred_trigger"), preferred_trigger(entry.shortcut)}}});
  }
  const QString token = next_token();
  // No parent window: the portal's dialog then stands on its own.
  request(QStringLiteral("BindShortcuts"),
          {QVariant::fromValue(QDBusObjectPath(session_)), QVariant::fromValue(shortcuts),
           QString(), QVariantMap{{QStringLiteral("handle_token"), token}}},
          token);
}

void PortalShortcuts::watch_request(const QString& path) {
  if (std::ranges::find(watched_requests_, path) != watched_requests_.end()) return;
  watched_requests_.push_back(path);
  bus_.connect(kPortal, path, kRequest, QStringLiteral("Response"), this,
               SLOT(on_response(QDBusMessage)));
}

void PortalShortcuts::request(const QString& method, QVariantList arguments, const QString& token) {
  watch_request(QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                    .arg(sender_part(bus_), token));
  auto message = QDBusMessage::createMethodCall(kPortal, kPortalPath, kShortcuts, method);
  message.setArguments(arguments);
  auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(message), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
    call->deleteLater();
    const QDBusPendingReply<QDBusObjectPath> reply = *call;
    if (reply.isError()) {
      finished_with(outcome_of(reply.error()));
      return;
    }
    // Portals before version 0.9 chose the request path themselves.
    watch_request(reply.value().path());
  });
}

void PortalShortcuts::on_response(const QDBusMessage& message) {
  const auto arguments = message.arguments();
  if (arguments.size() < 2) return;
  const uint code = arguments.at(0).toUInt();
  const QVariantMap results = qdbus_cast<QVariantMap>(arguments.at(1));
  if (step_ == Step::CreatingSession) {
    session_ = path_text(results.value(QStringLiteral("session_handle")));
    if (code != 0 || session_.isEmpty()) {
      finished_with(code == 1 ? ports::ShortcutOutcome::Denied : ports::ShortcutOutcome::Failed);
      return;
    }
    bus_.connect(kPortal, session_, kSession, QStringLiteral("Closed"), this,
                 SLOT(on_session_closed(QDBusMessage)));
    bind();
  } else if (step_ == Step::Binding) {
    if (code != 0) {
      finished_with(code == 1 ? ports::ShortcutOutcome::Denied : ports::ShortcutOutcome::Failed);
      return;
    }
    read_triggers(results.value(QStringLiteral("shortcuts")));
    finished_with(ports::ShortcutOutcome::Bound);
  }
}

void PortalShortcuts::finished_with(ports::ShortcutOutcome outcome) {
  step_ = Step::Done;
  status_.outcome = outcome;
}

void PortalShortcuts::read_triggers(const QVariant& shortcuts) {
  for (const auto& shortcut : shortcut_list(shortcuts)) {
    const QString trigger =
        shortcut.properties.value(QStringLiteral("trigger_description")).toString();
    if (!trigger.isEmpty()) status_.triggers[shortcut.id.toStdString()] = trigger.toStdString();
  }
}

void PortalShortcuts::deliver(const QDBusMessage& message, ports::KeyState state) {
  const auto arguments = message.arguments();
  if (arguments.size() < 2 || session_.isEmpty() || path_text(arguments.at(0)) != session_) {
    return;
  }
  const std::string id = arguments.at(1).toString().toStdString();
  const auto entry = std::ranges::find_if(
      entries_, [&](const Entry& candidate) { return candidate.name.id == id; });
  if (entry == entries_.end() || !handler_) return;
  const ports::Shortcut shortcut = entry->shortcut;  // the handler may touch the list
  handler_(shortcut, state);
}

void PortalShortcuts::on_activated(const QDBusMessage& message) {
  deliver(message, ports::KeyState::Pressed);
}

void PortalShortcuts::on_deactivated(const QDBusMessage& message) {
  deliver(message, ports::KeyState::Released);
}

void PortalShortcuts::on_shortcuts_changed(const QDBusMessage& message) {
  const auto arguments = message.arguments();
  if (arguments.size() < 2 || path_text(arguments.at(0)) != session_) return;
  read_triggers(arguments.at(1));
}

void PortalShortcuts::on_session_closed(const QDBusMessage&) {
  finished_with(ports::ShortcutOutcome::SessionClosed);
}

}  // namespace ardesia::platform
