#pragma once

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QObject>
#include <memory>

struct _XDisplay;

namespace ardesia::platform {

// Whether a tray shows the program's icon now. Qt shows it as a
// StatusNotifierItem when a StatusNotifier host is registered as the icon is
// made, else (X11 only) in an XEmbed tray; it never switches between the two
// in a run. So the answer follows the way chosen at start: the watcher's
// host, followed through its signals and its owner coming and going, or the
// owner of the XEmbed selection, read when asked.
// https://www.freedesktop.org/wiki/Specifications/StatusNotifierItem/
class TrayHosts final : public QObject {
  Q_OBJECT

 public:
  // On the UI thread, before the tray icon is made. `xembed` says whether
  // the windows are X11 ones (Qt's xcb platform), the only ones XEmbed serves.
  TrayHosts(QDBusConnection bus, bool xembed);
  ~TrayHosts() override;
  TrayHosts(const TrayHosts&) = delete;
  TrayHosts& operator=(const TrayHosts&) = delete;

  bool present() const;

 private Q_SLOTS:
  void read_host();

 private:
  struct DisplayCloser {
    void operator()(_XDisplay* display) const;
  };

  QDBusConnection bus_;
  QDBusServiceWatcher watcher_;
  bool status_notifier_ = false;  // the way Qt took for the icon
  bool host_registered_ = false;
  std::unique_ptr<_XDisplay, DisplayCloser> display_;  // only for XEmbed
};

}  // namespace ardesia::platform
