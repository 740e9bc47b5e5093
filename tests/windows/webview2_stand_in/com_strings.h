#pragma once

#include <string>
#include <string_view>

#include "platform/win32/co_task_text_win32.h"
#include "sdk.h"

namespace ardesia::stand_in {

// A copy of `text` in memory the caller frees with CoTaskMemFree, as every
// string WebView2 hands out is.
inline HRESULT hand_out(std::wstring_view text, LPWSTR* out) {
  if (out == nullptr) return E_POINTER;
  *out = win32::co_task_copy(text);
  return *out == nullptr ? E_OUTOFMEMORY : S_OK;
}

// A caller's string, null read as empty.
inline std::wstring text_of(LPCWSTR text) {
  return text == nullptr ? std::wstring() : std::wstring(text);
}

using win32::take_co_task_text;

}  // namespace ardesia::stand_in
