#pragma once

#include <QGuiApplication>

namespace ardesia::qt {

// Wayland gives a client no global positions: the compositor places every
// window, a move is ignored and a window's reported position is made up.
// There positions are neither read nor set.
inline bool compositor_places_windows() {
  return QGuiApplication::platformName() == QStringLiteral("wayland");
}

}  // namespace ardesia::qt
