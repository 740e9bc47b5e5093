#pragma once

#include <windows.h>

namespace ardesia::win32 {

inline constexpr UINT kDefaultDpi = 96;

// Asks for per-monitor DPI awareness (v2) for the process, before its first
// window. Older systems lack the call and Wine refuses it (error 87): the
// program then runs at 96 DPI, which is no reason not to start.
bool request_per_monitor_dpi();

// The DPI a window or monitor is drawn at: 96 where the system cannot say.
UINT dpi_of_window(HWND window);
UINT dpi_of_monitor(HMONITOR monitor);

// The outer rectangle, at (0, 0), of a window of these styles whose client
// area is `width` × `height` physical pixels at `dpi`.
RECT outer_for_client(int width, int height, DWORD style, DWORD ex_style, UINT dpi);

// Logical pixels at `dpi` as physical ones.
int physical_from_logical(int logical, UINT dpi);

}  // namespace ardesia::win32
