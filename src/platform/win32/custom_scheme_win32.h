#pragma once

#include <string>
#include <vector>

#include "platform/win32/com_object_win32.h"
#include "platform/win32/webview2_sdk_win32.h"

namespace ardesia::win32 {

// One scheme of ours the engine is told about before it starts (the
// embedded pages' "ardesia-app"), with the origins allowed to reach it.
class CustomSchemeRegistration final : public ComObject<ICoreWebView2CustomSchemeRegistration> {
 public:
  explicit CustomSchemeRegistration(std::wstring scheme) : scheme_(std::move(scheme)) {}

  HRESULT STDMETHODCALLTYPE get_SchemeName(LPWSTR* scheme) override;
  HRESULT STDMETHODCALLTYPE get_TreatAsSecure(BOOL* secure) override;
  HRESULT STDMETHODCALLTYPE put_TreatAsSecure(BOOL secure) override;
  HRESULT STDMETHODCALLTYPE GetAllowedOrigins(UINT32* count, LPWSTR** origins) override;
  HRESULT STDMETHODCALLTYPE SetAllowedOrigins(UINT32 count, LPCWSTR* origins) override;
  HRESULT STDMETHODCALLTYPE get_HasAuthorityComponent(BOOL* has_authority) override;
  HRESULT STDMETHODCALLTYPE put_HasAuthorityComponent(BOOL has_authority) override;

 private:
  std::wstring scheme_;
  BOOL secure_ = FALSE;
  BOOL has_authority_ = FALSE;
  std::vector<std::wstring> allowed_origins_;
};

}  // namespace ardesia::win32
