#include "notification_desktop.h"

#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <atomic>

#include "aggiornamenti/wait_for.h"

namespace ardesia::testing {
namespace {

constexpr int kStartBoundMs = 20'000;

// A session bus that starts nothing by itself: no service files, so a missing
// server stays missing.
const char* const kBusConfig = R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

}  // namespace

NotificationDesktop::NotificationDesktop(bool with_server) {
  if (!dir_.isValid()) {
    error_ = "no temporary folder";
    return;
  }
  write_file("bus.conf", kBusConfig);
  if (!start(bus_, "dbus-daemon",
             {"--config-file=" + path("bus.conf"), "--nofork", "--print-address=1"})) {
    return;
  }
  address_ = read_line(bus_);
  if (address_.isEmpty()) {
    error_ = "dbus-daemon gave no address";
    return;
  }
  if (!start(
          monitor_, "dbus-monitor",
          {"--address", address_, "interface='org.freedesktop.Notifications',member='Notify'"})) {
    return;
  }
  QObject::connect(&monitor_, &QProcess::readyReadStandardOutput,
                   [this] { monitor_output_ += monitor_.readAllStandardOutput(); });
  if (!with_server) return;

  if (!start(xvfb_, "Xvfb",
             {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "800x600x24"})) {
    return;
  }
  display_ = ":" + read_line(xvfb_);
  if (display_ == ":") {
    error_ = "Xvfb gave no display";
    return;
  }
  write_file("want", "");
  // The chooser presses the wanted entry once and forgets the wish, which
  // tells the test the press was made. The menu it was offered appears whole
  // under its name only once that is decided.
  const QByteArray want = "'" + path("want").toUtf8() + "'";
  const QByteArray menu = "'" + path("menu").toUtf8() + "'";
  write_file("choose.sh",
             "#!/bin/sh\n"
             "offered=$(cat)\n"
             "title=$(sed -n 1p " + want + ")\n"
             "key=$(sed -n 2p " + want + ")\n"
             "choice=\n"
             "if [ -n \"$title\" ]; then\n"
             "  choice=$(printf '%s\\n' \"$offered\" | grep -F -- \"$title\" | "
             "grep -F -- \"$key\" | head -n 1)\n"
             "fi\n"
             "if [ -n \"$choice\" ]; then : > " + want + "; fi\n"
             "printf '%s\\n' \"$offered\" > " + menu + ".tmp && mv " + menu + ".tmp " + menu + "\n"
             "if [ -n \"$choice\" ]; then printf '%s\\n' \"$choice\"; fi\n",
             true);
  // Notifications stay until the test closes them.
  write_file("dunstrc", "[global]\ndmenu = " + path("choose.sh").toUtf8() +
                            "\n[urgency_low]\ntimeout = 0\n[urgency_normal]\ntimeout = 0\n"
                            "[urgency_critical]\ntimeout = 0\n");
  if (!start(dunst_, "dunst", {"-config", path("dunstrc")})) return;
  if (!wait_for_server()) error_ = "dunst did not take the notifications name";
}

NotificationDesktop::~NotificationDesktop() {
  for (const auto& name : connection_names_) QDBusConnection::disconnectFromBus(name);
  for (QProcess* process : {&dunst_, &monitor_, &xvfb_, &bus_}) {
    if (process->state() == QProcess::NotRunning) continue;
    process->terminate();
    if (!process->waitForFinished(5000)) {
      process->kill();
      process->waitForFinished(5000);
    }
  }
}

bool NotificationDesktop::start(QProcess& process, const QString& program,
                                const QStringList& arguments) {
  auto environment = QProcessEnvironment::systemEnvironment();
  environment.insert("HOME", dir_.path());
  if (!address_.isEmpty()) environment.insert("DBUS_SESSION_BUS_ADDRESS", address_);
  if (!display_.isEmpty()) environment.insert("DISPLAY", display_);
  process.setProcessEnvironment(environment);
  process.setProcessChannelMode(QProcess::SeparateChannels);
  process.start(program, arguments);
  if (!process.waitForStarted(kStartBoundMs)) {
    error_ = program + " did not start";
    return false;
  }
  return true;
}

QString NotificationDesktop::read_line(QProcess& process) {
  const QDeadlineTimer deadline(kStartBoundMs);
  while (!process.canReadLine() && !deadline.hasExpired()) {
    process.waitForReadyRead(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1)));
  }
  return QString::fromUtf8(process.readLine()).trimmed();
}

bool NotificationDesktop::wait_for_server() {
  QDBusConnection bus = connect();
  return wait_for(
      [&] { return bus.interface()->isServiceRegistered("org.freedesktop.Notifications").value(); },
      kStartBoundMs);
}

void NotificationDesktop::write_file(const QString& name, const QByteArray& content,
                                     bool executable) {
  QFile file(path(name));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  file.write(content);
  if (executable) file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}

QDBusConnection NotificationDesktop::connect() {
  static std::atomic<int> counter{0};
  const QString name = "ardesia-test-" + QString::number(++counter);
  connection_names_ << name;
  return QDBusConnection::connectToBus(address_, name);
}

QString NotificationDesktop::notify_call(const QString& title) {
  // The icon comes before the title, the body after it.
  const QString summary = "string \"it.ardesia.desktop\" string \"" + title + "\" ";
  QString found;
  wait_for([&] {
    for (const auto& block : QString::fromUtf8(monitor_output_).split("method call ")) {
      const QString call = block.simplified();
      // Complete once its last argument, the timeout, is printed.
      if (call.contains("member=Notify") && call.contains(summary) && call.contains("int32 ")) {
        found = call;
      }
    }
    return !found.isEmpty();
  });
  return found;
}

bool NotificationDesktop::dunstctl(const QStringList& arguments) {
  QProcess process;
  if (!start(process, "dunstctl", arguments)) return false;
  return process.waitForFinished(kStartBoundMs) && process.exitCode() == 0;
}

bool NotificationDesktop::choose_action(const QString& title, const QString& key) {
  write_file("want", ("(" + title + ") [\n," + key + "]\n").toUtf8());
  // The app hands notifications over without waiting, so the server may not
  // hold this one yet; and the server ignores a menu asked for while it still
  // ends the last one. Ask again until the chooser has pressed the entry.
  const auto pressed = [&] { return QFileInfo(path("want")).size() == 0; };
  return wait_for(
      [&] {
        if (pressed()) return true;
        QFile::remove(path("menu"));
        if (!dunstctl({"context"})) return false;
        wait_for([&] { return QFile::exists(path("menu")); }, 2000);
        return pressed();
      },
      kStartBoundMs);
}

QString NotificationDesktop::last_menu() const {
  QFile file(path("menu"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

}  // namespace ardesia::testing
