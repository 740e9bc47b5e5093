#include "shell/qt/window_state_store.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QWidget>

namespace ardesia::qt {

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
  const QRect geometry(state["x"].toInt(), state["y"].toInt(), state["width"].toInt(),
                       state["height"].toInt());
  if (geometry.width() > 0 && geometry.height() > 0) {
    if (window.minimumSize() == window.maximumSize()) {
      window.move(geometry.topLeft());
    } else {
      window.setGeometry(geometry);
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
