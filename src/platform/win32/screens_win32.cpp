#include "platform/win32/screens_win32.h"

#include "platform/win32/dpi_win32.h"

namespace ardesia::win32 {
namespace {

ports::Rect rect_from(const RECT& rect) {
  return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

}  // namespace

std::optional<ports::Monitor> monitor_from(HMONITOR monitor) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (monitor == nullptr || !GetMonitorInfoW(monitor, &info)) return std::nullopt;
  return ports::Monitor{rect_from(info.rcMonitor), rect_from(info.rcWork),
                        static_cast<double>(dpi_of_monitor(monitor)) / kDefaultDpi};
}

std::vector<ports::Monitor> all_monitors() {
  std::vector<HMONITOR> handles;
  EnumDisplayMonitors(
      nullptr, nullptr,
      [](HMONITOR monitor, HDC, LPRECT, LPARAM data) -> BOOL {
        reinterpret_cast<std::vector<HMONITOR>*>(data)->push_back(monitor);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&handles));
  std::vector<ports::Monitor> monitors;
  // The primary monitor first, as the window placement expects of the list.
  const HMONITOR primary = MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY);
  if (const auto first = monitor_from(primary)) monitors.push_back(*first);
  for (const HMONITOR handle : handles) {
    if (handle == primary) continue;
    if (const auto monitor = monitor_from(handle)) monitors.push_back(*monitor);
  }
  return monitors;
}

}  // namespace ardesia::win32
