#include "platform/qt/window_state_store.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QSaveFile>
#include <QScreen>
#include <QWidget>

#include "lib/window_placement.h"

namespace ardesia::qt {
namespace {

// The saved geometry kept on the screens there are now, at no less than the
// window's minimum size.
QRect on_screens(const QRect& saved, const QSize& minimum) {
  std::vector<ports::Rect> work_areas;
  // Qt lists the primary screen first.
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect area = screen->availableGeometry();
    work_areas.push_back({area.x(), area.y(), area.width(), area.height()});
  }
  const ports::Rect placed =
      keep_on_screens({saved.x(), saved.y(), saved.width(), saved.height()}, work_areas,
                      {minimum.width(), minimum.height()});
  return {placed.x, placed.y, placed.width, placed.height};
}

}  // namespace

WindowStateStore::WindowStateStore(QString file_path) : file_path_(std::move(file_path)) {
  QFile file(file_path_);
  if (file.open(QIODevice::ReadOnly)) {
    const auto document = QJsonDocument::fromJson(file.readAll());
    if (document.isObject()) states_ = document.object();
  }
}

bool WindowStateStore::restore(const QString& label, QWidget& window) const {
  const auto it = states_.constFind(label);
  if (it == states_.constEnd() || !it->isObject()) return true;
  const QJsonObject state = it->toObject();
  QRect geometry(state["x"].toInt(), state["y"].toInt(), state["width"].toInt(),
                 state["height"].toInt());
  if (geometry.width() > 0 && geometry.height() > 0) {
    // A window of fixed size only takes the position.
    if (window.minimumSize() == window.maximumSize()) {
      geometry.setSize(window.size());
      window.move(on_screens(geometry, window.size()).topLeft());
    } else {
      window.setGeometry(on_screens(geometry, window.minimumSize()));
    }
  }
  if (state["fullscreen"].toBool()) {
    window.setWindowState(window.windowState() | Qt::WindowFullScreen);
  } else if (state["maximized"].toBool()) {
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
  }
  return state["visible"].toBool(true);
}

void WindowStateStore::record(const QString& label, const QWidget& window) {
  const QRect geometry = window.normalGeometry().isValid() ? window.normalGeometry()
                                                           : window.geometry();
  QJsonObject state;
  state["x"] = geometry.x();
  state["y"] = geometry.y();
  state["width"] = geometry.width();
  state["height"] = geometry.height();
  state["maximized"] = window.isMaximized();
  state["fullscreen"] = window.isFullScreen();
  state["visible"] = window.isVisible();
  states_[label] = state;
}

void WindowStateStore::save() const {
  QDir().mkpath(QFileInfo(file_path_).absolutePath());
  QSaveFile file(file_path_);
  if (!file.open(QIODevice::WriteOnly)) return;
  file.write(QJsonDocument(states_).toJson(QJsonDocument::Indented));
  file.commit();
}

}  // namespace ardesia::qt
