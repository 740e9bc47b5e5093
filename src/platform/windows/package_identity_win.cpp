#include "platform/windows/package_identity_win.h"

#include <windows.h>

#include <string_view>

#include "platform/windows/wide_text.h"

namespace ardesia::platform {
namespace {

// https://learn.microsoft.com/windows/win32/api/appmodel/nf-appmodel-getcurrentpackagefamilyname
using GetCurrentPackageFamilyNameFunction = LONG(WINAPI*)(UINT32*, PWSTR);

GetCurrentPackageFamilyNameFunction find_get_current_package_family_name() {
  const HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
  if (kernel32 == nullptr) return nullptr;
  const FARPROC found = GetProcAddress(kernel32, "GetCurrentPackageFamilyName");
  // Through void(*)() as GCC asks, since FARPROC names no parameters.
  return reinterpret_cast<GetCurrentPackageFamilyNameFunction>(reinterpret_cast<void (*)()>(found));
}

}  // namespace

std::optional<std::string> package_family_name(const PackageFamilyNameCall& call) {
  std::uint32_t length = 0;
  if (call(&length, nullptr) != ERROR_INSUFFICIENT_BUFFER || length == 0) return std::nullopt;
  std::wstring name(length, L'\0');
  if (call(&length, name.data()) != ERROR_SUCCESS) return std::nullopt;
  const std::wstring_view text(name);
  return utf8_from_wide(text.substr(0, text.find(L'\0')));
}

std::optional<std::string> WindowsPackageIdentity::family_name() const {
  const auto get_current_package_family_name = find_get_current_package_family_name();
  if (get_current_package_family_name == nullptr) return std::nullopt;
  return package_family_name([&](std::uint32_t* length, wchar_t* buffer) {
    return get_current_package_family_name(length, buffer);
  });
}

}  // namespace ardesia::platform
