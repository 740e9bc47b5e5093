#include "platform/win32/dpi_win32.h"

#include <cmath>

namespace ardesia::win32 {
namespace {

// Looked up at run time: Windows 10 1607 and 1703 added them, and shcore.dll
// (GetDpiForMonitor) is not loaded by every program.
template <typename Function>
Function user32_entry(const char* name) {
  return reinterpret_cast<Function>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

// MDT_EFFECTIVE_DPI of shellscalingapi.h.
constexpr int kEffectiveDpi = 0;

}  // namespace

bool request_per_monitor_dpi() {
  using SetContext = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);
  static const auto set_context = user32_entry<SetContext>("SetProcessDpiAwarenessContext");
  return set_context != nullptr &&
         set_context(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2) != FALSE;
}

UINT dpi_of_window(HWND window) {
  using GetForWindow = UINT(WINAPI*)(HWND);
  static const auto get_for_window = user32_entry<GetForWindow>("GetDpiForWindow");
  const UINT dpi = get_for_window != nullptr ? get_for_window(window) : 0;
  return dpi != 0 ? dpi : kDefaultDpi;
}

UINT dpi_of_monitor(HMONITOR monitor) {
  using GetForMonitor = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
  static const auto get_for_monitor = [] {
    const HMODULE shcore = LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    // Kept loaded for the process: the function is kept too.
    return shcore == nullptr ? nullptr
                             : reinterpret_cast<GetForMonitor>(reinterpret_cast<void*>(
                                   GetProcAddress(shcore, "GetDpiForMonitor")));
  }();
  UINT x = 0;
  UINT y = 0;
  if (get_for_monitor == nullptr || FAILED(get_for_monitor(monitor, kEffectiveDpi, &x, &y)) ||
      x == 0) {
    return kDefaultDpi;
  }
  return x;
}

RECT outer_for_client(int width, int height, DWORD style, DWORD ex_style, UINT dpi) {
  RECT rect{0, 0, width, height};
  using AdjustForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  static const auto adjust_for_dpi = user32_entry<AdjustForDpi>("AdjustWindowRectExForDpi");
  if (adjust_for_dpi == nullptr || !adjust_for_dpi(&rect, style, FALSE, ex_style, dpi)) {
    AdjustWindowRectEx(&rect, style, FALSE, ex_style);
  }
  return rect;
}

int physical_from_logical(int logical, UINT dpi) {
  return static_cast<int>(std::lround(logical * static_cast<double>(dpi) / kDefaultDpi));
}

}  // namespace ardesia::win32
