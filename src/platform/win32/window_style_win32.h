#pragma once

#include <windows.h>

#include "ports/windows.h"

namespace ardesia::win32 {

struct WindowStyles {
  DWORD style;
  DWORD ex_style;
};

// The Win32 styles of a window built from `spec`: a normal frame, or a
// borderless popup (mini player, quick menu); on top; a tool window, which
// has no taskbar button; no redirection surface when transparent, so only
// what the webview draws shows.
WindowStyles styles_for(const ports::WindowSpec& spec);

}  // namespace ardesia::win32
