#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace ardesia::win32 {

// A copy of `text` in memory from CoTaskMemAlloc, as COM hands strings to its
// callers (who free them); null when out of memory.
LPWSTR co_task_copy(std::wstring_view text);

// The text of a string COM allocated for us, freed here; empty for null.
std::wstring take_co_task_text(LPWSTR text);

}  // namespace ardesia::win32
