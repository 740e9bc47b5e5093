#pragma once

#include <string>
#include <vector>

#include "platform/win32/com_object_win32.h"
#include "platform/win32/webview2_sdk_win32.h"

namespace ardesia::win32 {

// What the one web environment is made with.
struct EnvironmentSettings {
  // Handed to the browser process unchanged.
  std::string browser_args;
  // The embedded pages' scheme ("ardesia-app"), served with a host
  // ("ardesia-app://avvio/…") as a secure context.
  std::string app_scheme;
  // The site's origin, allowed to reach the embedded pages' scheme.
  std::string site_origin;
};

// The options object WebView2 reads when it makes an environment: ours, as
// the SDK's helper for it needs WRL.
class EnvironmentOptions final
    : public ComObject<ICoreWebView2EnvironmentOptions, ICoreWebView2EnvironmentOptions4> {
 public:
  EnvironmentOptions() = default;

  HRESULT STDMETHODCALLTYPE get_AdditionalBrowserArguments(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE put_AdditionalBrowserArguments(LPCWSTR value) override;
  HRESULT STDMETHODCALLTYPE get_Language(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE put_Language(LPCWSTR value) override;
  HRESULT STDMETHODCALLTYPE get_TargetCompatibleBrowserVersion(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE put_TargetCompatibleBrowserVersion(LPCWSTR value) override;
  HRESULT STDMETHODCALLTYPE get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* allow) override;
  HRESULT STDMETHODCALLTYPE put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL allow) override;

  HRESULT STDMETHODCALLTYPE GetCustomSchemeRegistrations(
      UINT32* count, ICoreWebView2CustomSchemeRegistration*** registrations) override;
  HRESULT STDMETHODCALLTYPE SetCustomSchemeRegistrations(
      UINT32 count, ICoreWebView2CustomSchemeRegistration** registrations) override;

 private:
  std::wstring browser_arguments_;
  std::wstring language_;
  // The runtime version the SDK in use was made for, as the SDK's own
  // options object says by default: older runtimes are refused.
  std::wstring target_version_ = ARDESIA_WEBVIEW2_TARGET_VERSION;
  BOOL single_sign_on_ = FALSE;
  std::vector<Microsoft::WRL::ComPtr<ICoreWebView2CustomSchemeRegistration>> schemes_;
};

// The options of the program's environment: its browser arguments and the
// embedded pages' scheme.
Microsoft::WRL::ComPtr<EnvironmentOptions> make_environment_options(
    const EnvironmentSettings& settings);

}  // namespace ardesia::win32
