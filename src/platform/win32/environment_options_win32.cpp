#include "platform/win32/environment_options_win32.h"

#include <objbase.h>

#include "platform/win32/co_task_text_win32.h"
#include "platform/win32/custom_scheme_win32.h"
#include "platform/windows/wide_text.h"

namespace ardesia::win32 {
namespace {

// An unset text is handed out as null, as WebView2's own options do.
HRESULT copy_out(const std::wstring& text, LPWSTR* value) {
  if (value == nullptr) return E_POINTER;
  *value = nullptr;
  if (text.empty()) return S_OK;
  *value = co_task_copy(text);
  return *value == nullptr ? E_OUTOFMEMORY : S_OK;
}

std::wstring copy_in(LPCWSTR value) { return value == nullptr ? std::wstring() : value; }

}  // namespace

HRESULT EnvironmentOptions::get_AdditionalBrowserArguments(LPWSTR* value) {
  return copy_out(browser_arguments_, value);
}

HRESULT EnvironmentOptions::put_AdditionalBrowserArguments(LPCWSTR value) {
  browser_arguments_ = copy_in(value);
  return S_OK;
}

HRESULT EnvironmentOptions::get_Language(LPWSTR* value) { return copy_out(language_, value); }

HRESULT EnvironmentOptions::put_Language(LPCWSTR value) {
  language_ = copy_in(value);
  return S_OK;
}

HRESULT EnvironmentOptions::get_TargetCompatibleBrowserVersion(LPWSTR* value) {
  return copy_out(target_version_, value);
}

HRESULT EnvironmentOptions::put_TargetCompatibleBrowserVersion(LPCWSTR value) {
  target_version_ = copy_in(value);
  return S_OK;
}

HRESULT EnvironmentOptions::get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* allow) {
  if (allow == nullptr) return E_POINTER;
  *allow = single_sign_on_;
  return S_OK;
}

HRESULT EnvironmentOptions::put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL allow) {
  single_sign_on_ = allow;
  return S_OK;
}

HRESULT EnvironmentOptions::GetCustomSchemeRegistrations(
    UINT32* count, ICoreWebView2CustomSchemeRegistration*** registrations) {
  if (count == nullptr || registrations == nullptr) return E_POINTER;
  *count = 0;
  *registrations = nullptr;
  if (schemes_.empty()) return S_OK;
  // The caller releases each one and frees the array with CoTaskMemFree.
  auto* list = static_cast<ICoreWebView2CustomSchemeRegistration**>(
      CoTaskMemAlloc(schemes_.size() * sizeof(ICoreWebView2CustomSchemeRegistration*)));
  if (list == nullptr) return E_OUTOFMEMORY;
  for (std::size_t i = 0; i < schemes_.size(); ++i) {
    list[i] = schemes_[i].Get();
    list[i]->AddRef();
  }
  *count = static_cast<UINT32>(schemes_.size());
  *registrations = list;
  return S_OK;
}

HRESULT EnvironmentOptions::SetCustomSchemeRegistrations(
    UINT32 count, ICoreWebView2CustomSchemeRegistration** registrations) {
  if (count > 0 && registrations == nullptr) return E_POINTER;
  decltype(schemes_) kept;
  for (UINT32 i = 0; i < count; ++i) {
    if (registrations[i] == nullptr) return E_INVALIDARG;
    kept.emplace_back(registrations[i]);
  }
  schemes_ = std::move(kept);
  return S_OK;
}

Microsoft::WRL::ComPtr<EnvironmentOptions> make_environment_options(
    const EnvironmentSettings& settings) {
  auto options = make_com_object<EnvironmentOptions>();
  const std::wstring arguments = platform::wide_from_utf8(settings.browser_args);
  options->put_AdditionalBrowserArguments(arguments.c_str());

  auto scheme = make_com_object<CustomSchemeRegistration>(
      platform::wide_from_utf8(settings.app_scheme));
  // A secure context like https, with a host ("ardesia-app://avvio/…"), that
  // the site's pages may reach.
  scheme->put_TreatAsSecure(TRUE);
  scheme->put_HasAuthorityComponent(TRUE);
  const std::wstring site = platform::wide_from_utf8(settings.site_origin);
  LPCWSTR allowed[] = {site.c_str()};
  scheme->SetAllowedOrigins(1, allowed);
  ICoreWebView2CustomSchemeRegistration* schemes[] = {scheme.Get()};
  options->SetCustomSchemeRegistrations(1, schemes);
  return options;
}

}  // namespace ardesia::win32
