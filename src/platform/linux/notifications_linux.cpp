#include "platform/linux/notifications_linux.h"

#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QThread>
#include <array>
#include <map>
#include <mutex>

namespace ardesia::platform {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kDefaultAction = QStringLiteral("default");

struct SoundName {
  ports::ToastSound sound;
  const char* name;
};
constexpr std::array<SoundName, 3> kSoundNames{{
    {ports::ToastSound::IM, "message-new-instant"},
    {ports::ToastSound::Reminder, "alarm-clock-elapsed"},
    {ports::ToastSound::SMS, "message-new-email"},
}};

// Errors after which the server counts as gone: it did not answer in time,
// or nobody owns its name.
constexpr std::array<const char*, 5> kGoneErrors{{
    "org.freedesktop.DBus.Error.NoReply",
    "org.freedesktop.DBus.Error.Timeout",
    "org.freedesktop.DBus.Error.ServiceUnknown",
    "org.freedesktop.DBus.Error.NameHasNoOwner",
    "org.freedesktop.DBus.Error.Disconnected",
}};

bool server_gone(const QDBusMessage& reply) {
  const QString name = reply.errorName();
  for (const char* gone : kGoneErrors) {
    if (name == QLatin1String(gone)) return true;
  }
  return false;
}

std::int64_t steady_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// D-Bus strings cannot carry NUL.
QString dbus_text(const std::string& text) {
  QString converted = QString::fromStdString(text);
  converted.remove(QChar(u'\0'));
  return converted;
}

void add_sound_hint(QVariantMap& hints, ports::ToastSound sound) {
  if (sound == ports::ToastSound::Silent) {
    hints.insert(QStringLiteral("suppress-sound"), true);
    return;
  }
  for (const auto& row : kSoundNames) {
    if (row.sound == sound)
      hints.insert(QStringLiteral("sound-name"), QString::fromLatin1(row.name));
  }
}

}  // namespace

// One toast's handler, from the moment it is sent until the app releases it.
struct FreedesktopNotifications::ToastSlot {
  std::shared_ptr<const ports::ToastActivation> handler;
  QStringList action_keys;
  bool released = false;  // guarded by ActiveToasts::mutex
};

// The toasts the server has given an id and the app still holds. Shared with
// the toast handles, which may outlive the backend.
struct FreedesktopNotifications::ActiveToasts {
  std::mutex mutex;
  std::map<uint, std::shared_ptr<ToastSlot>> entries;

  void add(uint id, const std::shared_ptr<ToastSlot>& slot) {
    std::lock_guard lock(mutex);
    if (!slot->released) entries[id] = slot;
  }
  // Only the slot's own entry: after a server restart its old id may name
  // another toast.
  void release(ToastSlot& slot) {
    std::lock_guard lock(mutex);
    slot.released = true;
    std::erase_if(entries, [&slot](const auto& entry) { return entry.second.get() == &slot; });
  }
  void erase(uint id) {
    std::lock_guard lock(mutex);
    entries.erase(id);
  }
  void clear() {
    std::lock_guard lock(mutex);
    entries.clear();
  }
  std::shared_ptr<ToastSlot> find(uint id) {
    std::lock_guard lock(mutex);
    const auto it = entries.find(id);
    return it == entries.end() ? nullptr : it->second;
  }
};

namespace {

class DbusShownToast final : public ports::ShownToast {
 public:
  DbusShownToast(std::weak_ptr<FreedesktopNotifications::ActiveToasts> active,
                 std::shared_ptr<FreedesktopNotifications::ToastSlot> slot)
      : active_(std::move(active)), slot_(std::move(slot)) {}
  ~DbusShownToast() override {
    if (const auto active = active_.lock()) active->release(*slot_);
  }
  DbusShownToast(const DbusShownToast&) = delete;
  DbusShownToast& operator=(const DbusShownToast&) = delete;

 private:
  std::weak_ptr<FreedesktopNotifications::ActiveToasts> active_;
  std::shared_ptr<FreedesktopNotifications::ToastSlot> slot_;
};

}  // namespace

FreedesktopNotifications::FreedesktopNotifications(QDBusConnection bus, BusyCheck busy,
                                                   Settings settings, QObject* parent)
    : QObject(parent),
      bus_(std::move(bus)),
      busy_(std::move(busy)),
      settings_(std::move(settings)),
      active_(std::make_shared<ActiveToasts>()),
      owner_watcher_(new QDBusServiceWatcher(kService, bus_,
                                             QDBusServiceWatcher::WatchForOwnerChange, this)) {
  // Naming the service makes Qt deliver only signals sent by the name's owner.
  bus_.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
               SLOT(on_action_invoked(uint, QString)));
  bus_.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
               SLOT(on_notification_closed(uint, uint)));
  connect(owner_watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
          &FreedesktopNotifications::on_owner_changed);
}

FreedesktopNotifications::~FreedesktopNotifications() = default;

bool FreedesktopNotifications::server_may_answer() const {
  return bus_.isConnected() && steady_ms() >= gone_until_ms_.load();
}

void FreedesktopNotifications::mark_gone() {
  gone_until_ms_.store(steady_ms() + settings_.gone_for.count());
}

std::unique_ptr<ports::ShownToast> FreedesktopNotifications::show_toast(
    const ports::Toast& toast, ports::ToastActivation on_activated) {
  if (!server_may_answer()) return nullptr;
  auto slot = std::make_shared<ToastSlot>();
  slot->handler = std::make_shared<const ports::ToastActivation>(std::move(on_activated));
  // The body click has no label of its own: servers that list it would
  // otherwise show a second "Apri".
  QStringList actions{kDefaultAction, QString()};
  slot->action_keys << kDefaultAction;
  for (const auto& action : toast.actions) {
    const QString key = dbus_text(action.arguments);
    actions << key << dbus_text(action.content);
    slot->action_keys << key;
  }
  QVariantMap hints;
  add_sound_hint(hints, toast.sound);
  send({dbus_text(toast.title), dbus_text(toast.body), actions, hints, slot});
  return std::make_unique<DbusShownToast>(active_, std::move(slot));
}

bool FreedesktopNotifications::show_plain(const std::string& title, const std::string& body) {
  if (!server_may_answer()) return false;
  send({dbus_text(title), dbus_text(body), {}, {}, nullptr});
  return true;
}

bool FreedesktopNotifications::is_busy() { return busy_ && busy_(); }

void FreedesktopNotifications::send(Outgoing outgoing) {
  if (QThread::currentThread() == thread()) {
    send_on_ui_thread(std::move(outgoing));
    return;
  }
  QMetaObject::invokeMethod(
      this, [this, outgoing] { send_on_ui_thread(outgoing); }, Qt::QueuedConnection);
}

void FreedesktopNotifications::send_on_ui_thread(Outgoing outgoing) {
  if (!server_may_answer()) return;
  if (capabilities_) {
    call_notify(outgoing);
    return;
  }
  waiting_.push_back(std::move(outgoing));
  ask_capabilities();
}

void FreedesktopNotifications::ask_capabilities() {
  if (asking_capabilities_) return;
  asking_capabilities_ = true;
  const auto call =
      QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetCapabilities"));
  auto* watcher = new QDBusPendingCallWatcher(
      bus_.asyncCall(call, static_cast<int>(settings_.call_timeout.count())), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [this](QDBusPendingCallWatcher* finished) {
            finished->deleteLater();
            asking_capabilities_ = false;
            const QDBusMessage reply = finished->reply();
            auto waiting = std::exchange(waiting_, {});
            if (reply.type() == QDBusMessage::ReplyMessage) {
              capabilities_ = reply.arguments().value(0).toStringList();
            } else if (server_gone(reply)) {
              mark_gone();
              return;  // what waited is lost, as with no server at all
            } else {
              capabilities_ = QStringList();  // a server that will not say offers nothing extra
            }
            for (const auto& outgoing : waiting) call_notify(outgoing);
          });
}

void FreedesktopNotifications::call_notify(const Outgoing& outgoing) {
  const bool markup = capabilities_->contains(QStringLiteral("body-markup"));
  const bool actions = capabilities_->contains(QStringLiteral("actions"));
  QVariantMap hints = outgoing.hints;
  hints.insert(QStringLiteral("desktop-entry"), settings_.desktop_entry);
  QDBusMessage call =
      QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
  // The title is plain text on every server; the body only where it is markup.
  call << QStringLiteral("Ardesia") << uint{0} << settings_.icon << outgoing.title
       << (markup ? outgoing.body.toHtmlEscaped() : outgoing.body)
       << (actions ? outgoing.actions : QStringList()) << hints << int{-1};
  auto* watcher = new QDBusPendingCallWatcher(
      bus_.asyncCall(call, static_cast<int>(settings_.call_timeout.count())), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [this, outgoing](QDBusPendingCallWatcher* finished) {
            finished->deleteLater();
            on_notify_reply(finished->reply(), outgoing);
          });
}

void FreedesktopNotifications::on_notify_reply(const QDBusMessage& reply,
                                               const Outgoing& outgoing) {
  if (reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 1 &&
      reply.arguments().constFirst().metaType().id() == QMetaType::UInt) {
    if (outgoing.slot) active_->add(reply.arguments().constFirst().toUInt(), outgoing.slot);
    return;
  }
  if (server_gone(reply)) {
    mark_gone();
    return;
  }
  // The server refused the toast: title and body alone, as when a toast
  // cannot be shown at all.
  if (outgoing.slot) call_notify({outgoing.title, outgoing.body, {}, {}, nullptr});
}

void FreedesktopNotifications::on_action_invoked(uint id, const QString& action_key) {
  const auto slot = active_->find(id);
  // Only our own toasts, and only the actions they were given.
  if (!slot || !slot->action_keys.contains(action_key)) return;
  (*slot->handler)(action_key == kDefaultAction ? std::string() : action_key.toStdString());
}

void FreedesktopNotifications::on_notification_closed(uint id, uint) { active_->erase(id); }

void FreedesktopNotifications::on_owner_changed(const QString&, const QString&,
                                                const QString& new_owner) {
  // A new server numbers its notifications from 1 again, and may offer other things.
  active_->clear();
  capabilities_.reset();
  if (!new_owner.isEmpty()) gone_until_ms_.store(0);
}

}  // namespace ardesia::platform
