#pragma once

#include <string>

namespace ardesia::shell {

enum class WindowEventKind { CloseRequested, FocusGained, FocusLost, Destroyed };

struct WindowEvent {
  std::string label;
  WindowEventKind kind;
};

}  // namespace ardesia::shell
