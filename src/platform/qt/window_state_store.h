#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

class QWidget;

namespace ardesia::qt {

// Size, position, maximized, full screen and visibility of every window,
// written at orderly exit to ".window-state.json" and applied when a window
// with the same label is created.
class WindowStateStore {
 public:
  explicit WindowStateStore(QString file_path);

  // Applies the saved geometry, kept on the screens there are now; returns
  // whether the saved visibility asks for the window to be shown and focused
  // (no saved state yet, or saved as visible).
  bool restore(const QString& label, QWidget& window) const;
  void record(const QString& label, const QWidget& window);
  void save() const;

 private:
  QString file_path_;
  QJsonObject states_;
};

}  // namespace ardesia::qt
