#include "platform/linux/notifications_linux.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <array>
#include <map>
#include <mutex>
#include <vector>

namespace ardesia::platform {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kDefaultAction = QStringLiteral("default");
constexpr int kCallTimeoutMs = 3000;

struct SoundName {
  shell::ToastSound sound;
  const char* name;
};
constexpr std::array<SoundName, 3> kSoundNames{{
    {shell::ToastSound::IM, "message-new-instant"},
    {shell::ToastSound::Reminder, "alarm-clock-elapsed"},
    {shell::ToastSound::SMS, "message-new-email"},
}};

// Properties that say "do not disturb": the notification spec's own, then dunst's.
struct InhibitionProperty {
  const char* interface;
  const char* name;
};
constexpr std::array<InhibitionProperty, 2> kInhibitionProperties{{
    {"org.freedesktop.Notifications", "Inhibited"},
    {"org.dunstproject.cmd0", "paused"},
}};

// D-Bus strings cannot carry NUL.
QString dbus_text(const std::string& text) {
  QString converted = QString::fromStdString(text);
  converted.remove(QChar(u'\0'));
  return converted;
}

// Most servers read the body as markup, so its markup characters are escaped.
QString body_text(const std::string& body) { return dbus_text(body).toHtmlEscaped(); }

void add_sound_hint(QVariantMap& hints, shell::ToastSound sound) {
  if (sound == shell::ToastSound::Silent) {
    hints.insert(QStringLiteral("suppress-sound"), true);
    return;
  }
  for (const auto& row : kSoundNames) {
    if (row.sound == sound)
      hints.insert(QStringLiteral("sound-name"), QString::fromLatin1(row.name));
  }
}

}  // namespace

// The handlers of the toasts that are still held by the application, by the
// server's id. Shared with the toast handles, which may outlive the backend.
struct FreedesktopNotifications::ActiveToasts {
  struct Entry {
    std::shared_ptr<const shell::ToastActivation> handler;
    QStringList action_keys;
  };
  std::mutex mutex;
  std::map<uint, Entry> entries;

  void erase(uint id) {
    std::lock_guard lock(mutex);
    entries.erase(id);
  }
};

namespace {

class DbusShownToast final : public shell::ShownToast {
 public:
  DbusShownToast(std::weak_ptr<FreedesktopNotifications::ActiveToasts> active, uint id)
      : active_(std::move(active)), id_(id) {}
  ~DbusShownToast() override {
    if (const auto active = active_.lock()) active->erase(id_);
  }
  DbusShownToast(const DbusShownToast&) = delete;
  DbusShownToast& operator=(const DbusShownToast&) = delete;

 private:
  std::weak_ptr<FreedesktopNotifications::ActiveToasts> active_;
  uint id_;
};

}  // namespace

FreedesktopNotifications::FreedesktopNotifications(QString desktop_entry, QDBusConnection bus,
                                                   QObject* parent)
    : QObject(parent),
      desktop_entry_(std::move(desktop_entry)),
      bus_(std::move(bus)),
      active_(std::make_shared<ActiveToasts>()) {
  // Naming the service makes Qt deliver only signals sent by the name's owner.
  bus_.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
               SLOT(on_action_invoked(uint, QString)));
  bus_.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
               SLOT(on_notification_closed(uint, uint)));
}

FreedesktopNotifications::~FreedesktopNotifications() = default;

std::optional<uint> FreedesktopNotifications::notify(const std::string& title,
                                                     const std::string& body,
                                                     const QStringList& actions,
                                                     QVariantMap hints) {
  if (!bus_.isConnected()) return std::nullopt;
  hints.insert(QStringLiteral("desktop-entry"), desktop_entry_);
  QDBusMessage call =
      QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
  call << QStringLiteral("Ardesia") << uint{0} << QString() << dbus_text(title) << body_text(body)
       << actions << hints << int{-1};
  const QDBusMessage reply = bus_.call(call, QDBus::Block, kCallTimeoutMs);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1) {
    return std::nullopt;
  }
  const QVariant id = reply.arguments().constFirst();
  if (id.metaType().id() != QMetaType::UInt) return std::nullopt;
  return id.toUInt();
}

std::unique_ptr<shell::ShownToast> FreedesktopNotifications::show_toast(
    const shell::Toast& toast, shell::ToastActivation on_activated) {
  QStringList actions{kDefaultAction, QStringLiteral("Apri")};
  QStringList action_keys{kDefaultAction};
  for (const auto& action : toast.actions) {
    const QString key = dbus_text(action.arguments);
    actions << key << dbus_text(action.content);
    action_keys << key;
  }
  QVariantMap hints;
  add_sound_hint(hints, toast.sound);
  const auto id = notify(toast.title, toast.body, actions, std::move(hints));
  if (!id) return nullptr;
  {
    std::lock_guard lock(active_->mutex);
    active_->entries[*id] = {
        std::make_shared<const shell::ToastActivation>(std::move(on_activated)), action_keys};
  }
  return std::make_unique<DbusShownToast>(active_, *id);
}

bool FreedesktopNotifications::show_plain(const std::string& title, const std::string& body) {
  return notify(title, body, {}, {}).has_value();
}

bool FreedesktopNotifications::is_busy() {
  if (!bus_.isConnected()) return false;
  for (const auto& property : kInhibitionProperties) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call << QString::fromLatin1(property.interface) << QString::fromLatin1(property.name);
    const QDBusMessage reply = bus_.call(call, QDBus::Block, kCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1) continue;
    const QVariant value = reply.arguments().constFirst().value<QDBusVariant>().variant();
    if (value.metaType().id() == QMetaType::Bool) return value.toBool();
  }
  return false;
}

void FreedesktopNotifications::on_action_invoked(uint id, const QString& action_key) {
  std::shared_ptr<const shell::ToastActivation> handler;
  {
    std::lock_guard lock(active_->mutex);
    const auto it = active_->entries.find(id);
    // Only our own toasts, and only the actions they were given.
    if (it == active_->entries.end() || !it->second.action_keys.contains(action_key)) return;
    handler = it->second.handler;
  }
  (*handler)(action_key == kDefaultAction ? std::string() : action_key.toStdString());
}

void FreedesktopNotifications::on_notification_closed(uint id, uint) { active_->erase(id); }

}  // namespace ardesia::platform
