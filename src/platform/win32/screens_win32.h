#pragma once

#include <windows.h>

#include <optional>
#include <vector>

#include "ports/windows.h"

namespace ardesia::win32 {

// The monitors as Windows lists them (physical pixels, scale from their DPI).
std::vector<ports::Monitor> all_monitors();
std::optional<ports::Monitor> monitor_from(HMONITOR monitor);

}  // namespace ardesia::win32
