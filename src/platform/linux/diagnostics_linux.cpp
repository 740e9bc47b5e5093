#include "platform/linux/diagnostics_linux.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <filesystem>
#include <fstream>
#include <random>

// Xlib's macros clash with Qt's headers: after them.
#include <X11/Xlib.h>

namespace ardesia::platform {
namespace {

constexpr int kBoundMs = 2000;
const QString kNotifications = QStringLiteral("org.freedesktop.Notifications");
const QString kNotificationsPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");

QDBusMessage call(QDBusConnection& bus, const QString& service, const QString& path,
                  const QString& interface, const QString& method,
                  const QVariantList& arguments = {}) {
  auto message = QDBusMessage::createMethodCall(service, path, interface, method);
  message.setArguments(arguments);
  return bus.call(message, QDBus::Block, kBoundMs);
}

std::optional<QVariant> property(QDBusConnection& bus, const QString& service,
                                 const QString& path, const QString& interface,
                                 const QString& name) {
  const auto reply = call(bus, service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                          QStringLiteral("Get"), {interface, name});
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
    return std::nullopt;
  }
  return reply.arguments().constFirst().value<QDBusVariant>().variant();
}

std::optional<NotificationServerFacts> notification_server(QDBusConnection& bus) {
  const auto information = call(bus, kNotifications, kNotificationsPath, kNotifications,
                                QStringLiteral("GetServerInformation"));
  if (information.type() != QDBusMessage::ReplyMessage || information.arguments().size() < 3) {
    return std::nullopt;
  }
  NotificationServerFacts server{information.arguments().value(0).toString().toStdString(),
                                 information.arguments().value(1).toString().toStdString(),
                                 information.arguments().value(2).toString().toStdString(),
                                 {}};
  const auto capabilities = call(bus, kNotifications, kNotificationsPath, kNotifications,
                                 QStringLiteral("GetCapabilities"));
  for (const auto& capability : capabilities.arguments().value(0).toStringList()) {
    server.capabilities.push_back(capability.toStdString());
  }
  return server;
}

// The notification spec's own property, then dunst's.
std::optional<bool> do_not_disturb(QDBusConnection& bus) {
  const std::pair<const char*, const char*> sources[] = {
      {"org.freedesktop.Notifications", "Inhibited"},
      {"org.dunstproject.cmd0", "paused"},
  };
  for (const auto& [interface, name] : sources) {
    const auto value = property(bus, kNotifications, kNotificationsPath,
                                QString::fromLatin1(interface), QString::fromLatin1(name));
    if (value && value->metaType() == QMetaType::fromType<bool>()) return value->toBool();
  }
  return std::nullopt;
}

// An XEmbed tray owns the selection _NET_SYSTEM_TRAY_S<screen>.
// https://specifications.freedesktop.org/systemtray-spec/latest/
bool xembed_tray() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  const std::string selection = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(display));
  const bool owned =
      XGetSelectionOwner(display, XInternAtom(display, selection.c_str(), False)) != 0;
  XCloseDisplay(display);
  return owned;
}

// The program behind a bus name, as /proc names it ("plasmashell").
std::optional<std::string> program_of(QDBusConnection& bus, const QString& name) {
  const auto pid = bus.interface()->servicePid(name);
  if (!pid.isValid()) return std::nullopt;
  std::ifstream comm("/proc/" + std::to_string(pid.value()) + "/comm");
  std::string program;
  if (!std::getline(comm, program) || program.empty()) return std::nullopt;
  return program;
}

}  // namespace

std::optional<unsigned> shortcut_portal_version(QDBusConnection bus) {
  if (!bus.isConnected()) return std::nullopt;
  const auto version =
      property(bus, QStringLiteral("org.freedesktop.portal.Desktop"),
               QStringLiteral("/org/freedesktop/portal/desktop"),
               QStringLiteral("org.freedesktop.portal.GlobalShortcuts"), QStringLiteral("version"));
  if (!version || !version->canConvert<uint>()) return std::nullopt;
  return version->toUInt();
}

void read_desktop_services(QDBusConnection bus, DiagnosticFacts& facts) {
  facts.xembed_tray = xembed_tray();
  if (!bus.isConnected()) return;
  facts.notification_server = notification_server(bus);
  if (facts.notification_server) facts.do_not_disturb = do_not_disturb(bus);
  facts.status_notifier_watcher = bus.interface()->isServiceRegistered(kWatcher).value();
  if (facts.status_notifier_watcher) {
    const auto host = property(bus, kWatcher, QStringLiteral("/StatusNotifierWatcher"), kWatcher,
                               QStringLiteral("IsStatusNotifierHostRegistered"));
    facts.status_notifier_host = host && host->toBool();
    facts.status_notifier_program = program_of(bus, kWatcher);
  }
}

std::optional<std::string> find_discord_socket(const std::vector<std::string>& folders) {
  for (const auto& folder : folders) {
    for (int n = 0; n < 10; ++n) {
      const auto socket = std::filesystem::path(folder) / ("discord-ipc-" + std::to_string(n));
      std::error_code error;
      if (std::filesystem::is_socket(socket, error)) return socket.string();
    }
  }
  return std::nullopt;
}

bool folder_writable(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return false;
  std::random_device random;
  const auto probe = std::filesystem::path(folder) / (".prova-" + std::to_string(random()));
  {
    std::ofstream out(probe, std::ios::binary);
    out << "ardesia";
    if (!out) return false;
  }
  return std::filesystem::remove(probe, error) && !error;
}

}  // namespace ardesia::platform
