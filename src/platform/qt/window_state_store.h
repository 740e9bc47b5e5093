#pragma once

#include <QString>
#include <filesystem>

#include "lib/window_states.h"

class QWidget;

namespace ardesia::qt {

// The windows' states (lib/window_states.h) applied to Qt windows: read when
// a window with the label is made, written at orderly exit.
class WindowStateStore {
 public:
  // An empty path: no states read, none written.
  explicit WindowStateStore(std::filesystem::path file);

  // Applies the saved geometry, kept on the screens there are now; returns
  // whether the saved visibility asks for the window to be shown and focused
  // (no saved state yet, or saved as visible).
  bool restore(const QString& label, QWidget& window) const;
  void record(const QString& label, const QWidget& window);
  void save() const;

 private:
  std::filesystem::path file_;
  WindowStates states_;
};

}  // namespace ardesia::qt
