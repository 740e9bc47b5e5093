#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace ardesia::testing {

// A private session bus with a real notification server (dunst on its own
// Xvfb display) and a monitor that records every Notify call. dunst's context
// menu runs a chooser script, so a test can pick any action as a user would.
class NotificationDesktop {
 public:
  // with_server false: the bus only, nothing owns the notifications name.
  explicit NotificationDesktop(bool with_server = true);
  ~NotificationDesktop();
  NotificationDesktop(const NotificationDesktop&) = delete;
  NotificationDesktop& operator=(const NotificationDesktop&) = delete;

  // Empty when something could not start.
  QString error() const { return error_; }

  // The private bus's address, for programs started by the test.
  QString address() const { return address_; }

  // A new connection to the private bus, under a unique name.
  QDBusConnection connect();

  // The Notify call of the notification titled `title` as the bus saw it, on
  // one line with its whitespace collapsed; waits (bounded) for it to appear.
  QString notify_call(const QString& title);

  // Runs dunstctl against this server; true on exit code 0.
  bool dunstctl(const QStringList& arguments);
  // Opens dunst's context menu and picks the action `key` of the
  // notification titled `title`.
  bool choose_action(const QString& title, const QString& key);
  // The menu lines the chooser was offered last.
  QString last_menu() const;

 private:
  bool start(QProcess& process, const QString& program, const QStringList& arguments);
  QString read_line(QProcess& process);
  bool wait_for_server();
  void write_file(const QString& name, const QByteArray& content, bool executable = false);
  QString path(const QString& name) const { return dir_.filePath(name); }

  QTemporaryDir dir_;
  QString error_;
  QString address_;
  QString display_;
  QProcess bus_;
  QProcess xvfb_;
  QProcess dunst_;
  QProcess monitor_;
  QByteArray monitor_output_;
  QStringList connection_names_;
};

}  // namespace ardesia::testing
