#pragma once

#include <windows.h>

#include <shobjidl.h>

#include <memory>
#include <string>

namespace ardesia::testing {

// The id the shell holds for this process, or the failure it answers with.
// Wine 8 answers E_NOTIMPL, whatever was set.
struct ProcessAppId {
  HRESULT result = E_FAIL;
  std::wstring id;
};

inline ProcessAppId process_app_id() {
  PWSTR raw = nullptr;
  const HRESULT result = GetCurrentProcessExplicitAppUserModelID(&raw);
  if (FAILED(result)) return {result, {}};
  const std::unique_ptr<wchar_t, decltype(&CoTaskMemFree)> id(raw, &CoTaskMemFree);
  return {result, id.get()};
}

}  // namespace ardesia::testing
