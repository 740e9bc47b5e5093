#pragma once

#include <windows.h>

#include <string>

#include "platform/win32/co_task_text_win32.h"
#include "platform/windows/wide_text.h"

namespace ardesia::win32 {

// A text WebView2 hands out through an LPWSTR* (freed here), as UTF-8; empty
// when the call failed. `get` is the getter bound to its object.
template <typename Getter>
std::string utf8_out(Getter&& get) {
  LPWSTR text = nullptr;
  const HRESULT result = get(&text);
  const std::wstring taken = take_co_task_text(text);
  return FAILED(result) ? std::string() : platform::utf8_from_wide(taken);
}

}  // namespace ardesia::win32
