#include "platform/windows/registry_win.h"

#include <windows.h>

#include <algorithm>

namespace ardesia::platform {
namespace {

bool absent(LONG status) {
  return status == ERROR_FILE_NOT_FOUND || status == ERROR_UNSUPPORTED_TYPE;
}

// Reads a value of the given types into `data` (a string or a byte vector).
// RegGetValueW filters by type and NUL-terminates strings; a value that grows
// between asking its size and reading it is read again.
// https://learn.microsoft.com/windows/win32/api/winreg/nf-winreg-reggetvaluew
template <typename Buffer>
RegistryRead read_user_value(const std::wstring& key, const std::wstring& name, DWORD types,
                             Buffer& data) {
  constexpr DWORD kUnit = sizeof(typename Buffer::value_type);
  for (;;) {
    DWORD size = 0;
    LONG status =
        RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name.c_str(), types, nullptr, nullptr, &size);
    if (absent(status)) return RegistryRead::Missing;
    if (status != ERROR_SUCCESS) return RegistryRead::Failed;
    data.resize((size + kUnit - 1) / kUnit);
    size = static_cast<DWORD>(data.size() * kUnit);
    status = RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name.c_str(), types, nullptr, data.data(),
                          &size);
    if (status == ERROR_MORE_DATA) continue;
    if (status != ERROR_SUCCESS) {
      data.clear();
      return absent(status) ? RegistryRead::Missing : RegistryRead::Failed;
    }
    data.resize(size / kUnit);
    return RegistryRead::Found;
  }
}

}  // namespace

RegistryString read_user_string(const std::wstring& key, const std::wstring& name) {
  RegistryString value;
  // Without RRF_NOEXPAND a REG_EXPAND_SZ value comes back expanded, as REG_SZ.
  value.read = read_user_value(key, name, RRF_RT_REG_SZ, value.text);
  // The text ends at its first NUL (the terminator RegGetValueW guarantees).
  value.text.resize(std::min(value.text.find(L'\0'), value.text.size()));
  return value;
}

RegistryBinary read_user_binary(const std::wstring& key, const std::wstring& name) {
  RegistryBinary value;
  value.read = read_user_value(key, name, RRF_RT_REG_BINARY, value.bytes);
  return value;
}

bool write_user_string(const std::wstring& key, const std::wstring& name,
                       const std::wstring& text) {
  const auto size = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
  return RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), name.c_str(), REG_SZ, text.c_str(),
                         size) == ERROR_SUCCESS;
}

bool delete_user_value(const std::wstring& key, const std::wstring& name) {
  const LONG status = RegDeleteKeyValueW(HKEY_CURRENT_USER, key.c_str(), name.c_str());
  return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

}  // namespace ardesia::platform
