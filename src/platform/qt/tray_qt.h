#pragma once

#include <QIcon>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "ports/tray.h"

class QSystemTrayIcon;

namespace ardesia::qt {

// Tray icons through QSystemTrayIcon (StatusNotifierItem or XEmbed on Linux,
// the notification area on Windows). Qt reports one activation per click and
// no cursor position, so each activation becomes a button-up click at the
// cursor's position scaled to physical pixels (docs/tray.md).
class QtTray final : public ports::Tray {
 public:
  // `host_present` says whether a tray shows the icons (the desktop's
  // knowledge, not Qt's); none: always.
  QtTray(QIcon app_icon, std::function<bool()> host_present);
  ~QtTray() override;
  QtTray(const QtTray&) = delete;
  QtTray& operator=(const QtTray&) = delete;

  bool create(const std::string& id, const std::string& tooltip,
              ports::TrayHandler handler) override;
  bool set_tooltip(const std::string& id, const std::string& text) override;
  bool set_image(const std::string& id, const std::optional<ports::Image>& image) override;
  bool host_present() const override;

 private:
  QSystemTrayIcon* find(const std::string& id) const;

  QIcon app_icon_;
  std::function<bool()> host_present_;
  std::map<std::string, std::unique_ptr<QSystemTrayIcon>> icons_;
};

}  // namespace ardesia::qt
