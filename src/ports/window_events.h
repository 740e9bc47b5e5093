#pragma once

#include <string>

namespace ardesia::ports {

enum class WindowEventKind { CloseRequested, FocusGained, FocusLost, Destroyed };

struct WindowEvent {
  std::string label;
  WindowEventKind kind;
};

}  // namespace ardesia::ports
