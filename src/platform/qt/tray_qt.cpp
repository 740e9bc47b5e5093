#include "platform/qt/tray_qt.h"

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSystemTrayIcon>

namespace ardesia::qt {
namespace {

// Qt's positions are device-independent; the application works in physical pixels.
QPointF physical_cursor_position() {
  const QPoint logical = QCursor::pos();
  const QScreen* screen = QGuiApplication::screenAt(logical);
  const double ratio = screen != nullptr ? screen->devicePixelRatio() : 1.0;
  return QPointF(logical) * ratio;
}

std::optional<ports::TrayEvent> event_for(QSystemTrayIcon::ActivationReason reason) {
  ports::TrayEvent event;
  switch (reason) {
    case QSystemTrayIcon::Trigger:
      event.button = ports::MouseButton::Left;
      break;
    case QSystemTrayIcon::Context:
      event.button = ports::MouseButton::Right;
      break;
    case QSystemTrayIcon::MiddleClick:
      event.button = ports::MouseButton::Middle;
      break;
    case QSystemTrayIcon::DoubleClick:
      event.kind = ports::TrayEventKind::DoubleClick;
      break;
    case QSystemTrayIcon::Unknown:
      return std::nullopt;
  }
  event.state = ports::ButtonState::Up;
  const QPointF position = physical_cursor_position();
  event.x = position.x();
  event.y = position.y();
  return event;
}

QIcon icon_from(const ports::Image& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
    return {};
  }
  const QImage view(image.rgba.data(), image.width, image.height, image.width * 4,
                    QImage::Format_RGBA8888);
  return QIcon(QPixmap::fromImage(view.copy()));
}

}  // namespace

QtTray::QtTray(QIcon app_icon, std::function<bool()> host_present)
    : app_icon_(std::move(app_icon)), host_present_(std::move(host_present)) {}

QtTray::~QtTray() = default;

QSystemTrayIcon* QtTray::find(const std::string& id) const {
  const auto it = icons_.find(id);
  return it == icons_.end() ? nullptr : it->second.get();
}

bool QtTray::create(const std::string& id, const std::string& tooltip, ports::TrayHandler handler) {
  if (app_icon_.isNull() || icons_.contains(id)) return false;
  auto icon = std::make_unique<QSystemTrayIcon>(app_icon_);
  icon->setToolTip(QString::fromStdString(tooltip));
  QObject::connect(icon.get(), &QSystemTrayIcon::activated, icon.get(),
                   [handler = std::move(handler)](QSystemTrayIcon::ActivationReason reason) {
                     if (const auto event = event_for(reason); event && handler) handler(*event);
                   });
  icon->show();
  icons_.emplace(id, std::move(icon));
  return true;
}

bool QtTray::set_tooltip(const std::string& id, const std::string& text) {
  QSystemTrayIcon* icon = find(id);
  if (icon == nullptr) return false;
  icon->setToolTip(QString::fromStdString(text));
  return true;
}

bool QtTray::set_image(const std::string& id, const std::optional<ports::Image>& image) {
  QSystemTrayIcon* icon = find(id);
  if (icon == nullptr) return false;
  const QIcon picture = image ? icon_from(*image) : app_icon_;
  if (picture.isNull()) return false;
  icon->setIcon(picture);
  return true;
}

bool QtTray::host_present() const { return !host_present_ || host_present_(); }

}  // namespace ardesia::qt
