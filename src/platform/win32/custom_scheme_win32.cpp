#include "platform/win32/custom_scheme_win32.h"

#include <objbase.h>

#include "platform/win32/co_task_text_win32.h"

namespace ardesia::win32 {

HRESULT CustomSchemeRegistration::get_SchemeName(LPWSTR* scheme) {
  if (scheme == nullptr) return E_POINTER;
  *scheme = co_task_copy(scheme_);
  return *scheme == nullptr ? E_OUTOFMEMORY : S_OK;
}

HRESULT CustomSchemeRegistration::get_TreatAsSecure(BOOL* secure) {
  if (secure == nullptr) return E_POINTER;
  *secure = secure_;
  return S_OK;
}

HRESULT CustomSchemeRegistration::put_TreatAsSecure(BOOL secure) {
  secure_ = secure;
  return S_OK;
}

HRESULT CustomSchemeRegistration::GetAllowedOrigins(UINT32* count, LPWSTR** origins) {
  if (count == nullptr || origins == nullptr) return E_POINTER;
  *count = 0;
  *origins = nullptr;
  if (allowed_origins_.empty()) return S_OK;
  // The caller frees the array and each string with CoTaskMemFree.
  auto* list = static_cast<LPWSTR*>(CoTaskMemAlloc(allowed_origins_.size() * sizeof(LPWSTR)));
  if (list == nullptr) return E_OUTOFMEMORY;
  for (std::size_t i = 0; i < allowed_origins_.size(); ++i) {
    list[i] = co_task_copy(allowed_origins_[i]);
    if (list[i] == nullptr) {
      for (std::size_t made = 0; made < i; ++made) CoTaskMemFree(list[made]);
      CoTaskMemFree(list);
      return E_OUTOFMEMORY;
    }
  }
  *count = static_cast<UINT32>(allowed_origins_.size());
  *origins = list;
  return S_OK;
}

HRESULT CustomSchemeRegistration::SetAllowedOrigins(UINT32 count, LPCWSTR* origins) {
  if (count > 0 && origins == nullptr) return E_POINTER;
  std::vector<std::wstring> copied;
  for (UINT32 i = 0; i < count; ++i) {
    if (origins[i] == nullptr) return E_INVALIDARG;
    copied.emplace_back(origins[i]);
  }
  allowed_origins_ = std::move(copied);
  return S_OK;
}

HRESULT CustomSchemeRegistration::get_HasAuthorityComponent(BOOL* has_authority) {
  if (has_authority == nullptr) return E_POINTER;
  *has_authority = has_authority_;
  return S_OK;
}

HRESULT CustomSchemeRegistration::put_HasAuthorityComponent(BOOL has_authority) {
  has_authority_ = has_authority;
  return S_OK;
}

}  // namespace ardesia::win32
