#include "platform/win32/co_task_text_win32.h"

#include <objbase.h>

#include <cstring>

#include "platform/windows/win_handles.h"

namespace ardesia::win32 {

LPWSTR co_task_copy(std::wstring_view text) {
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  auto* copy = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, text.data(), text.size() * sizeof(wchar_t));
  copy[text.size()] = L'\0';
  return copy;
}

std::wstring take_co_task_text(LPWSTR text) {
  const platform::CoTaskMemory<wchar_t> owned(text);
  return text == nullptr ? std::wstring() : std::wstring(text);
}

}  // namespace ardesia::win32
