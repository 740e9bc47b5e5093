#include "platform/qt/window_state_store.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "lib/app_files.h"
#include "platform/qt/window_positions.h"

namespace ardesia::qt {
namespace {

std::vector<ports::Rect> work_areas() {
  std::vector<ports::Rect> areas;
  // Qt lists the primary screen first.
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect area = screen->availableGeometry();
    areas.push_back({area.x(), area.y(), area.width(), area.height()});
  }
  return areas;
}

}  // namespace

WindowStateStore::WindowStateStore(std::filesystem::path file) : file_(std::move(file)) {
  if (file_.empty()) return;
  if (const auto text = read_utf8_file(file_)) states_ = WindowStates::parse(*text);
}

bool WindowStateStore::restore(const QString& label, QWidget& window) const {
  const auto state = states_.find(label.toStdString());
  if (!state) return true;
  const QSize minimum = window.minimumSize();
  std::optional<ports::Size> fixed;
  if (minimum == window.maximumSize()) fixed = ports::Size{window.width(), window.height()};
  if (const auto placed = restored_geometry(state->normal, work_areas(),
                                            {minimum.width(), minimum.height()}, fixed)) {
    if (compositor_places_windows()) {
      if (!fixed) window.resize(placed->width, placed->height);
    } else if (fixed) {
      window.move(placed->x, placed->y);
    } else {
      window.setGeometry(placed->x, placed->y, placed->width, placed->height);
    }
  }
  if (state->fullscreen) {
    window.setWindowState(window.windowState() | Qt::WindowFullScreen);
  } else if (state->maximized) {
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
  }
  return state->visible;
}

void WindowStateStore::record(const QString& label, const QWidget& window) {
  const QRect geometry = window.normalGeometry().isValid() ? window.normalGeometry()
                                                           : window.geometry();
  states_.record(label.toStdString(),
                 {.normal = {geometry.x(), geometry.y(), geometry.width(), geometry.height()},
                  .maximized = window.isMaximized(),
                  .fullscreen = window.isFullScreen(),
                  .visible = window.isVisible()});
}

void WindowStateStore::save() const {
  if (!file_.empty()) write_file_atomically(file_, states_.to_json());
}

}  // namespace ardesia::qt
