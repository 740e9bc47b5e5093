#include "browser_options.h"

#include "com_object.h"
#include "com_strings.h"

namespace ardesia::stand_in {
namespace {

template <typename Object>
std::wstring read_text(Object* object, HRESULT (STDMETHODCALLTYPE Object::*getter)(LPWSTR*)) {
  LPWSTR text = nullptr;
  if (FAILED((object->*getter)(&text))) return {};
  return take_co_task_text(text);
}

template <typename Object>
bool read_flag(Object* object, HRESULT (STDMETHODCALLTYPE Object::*getter)(BOOL*)) {
  BOOL flag = FALSE;
  return SUCCEEDED((object->*getter)(&flag)) && flag != FALSE;
}

std::vector<std::wstring> read_allowed_origins(ICoreWebView2CustomSchemeRegistration* scheme) {
  UINT32 count = 0;
  LPWSTR* origins = nullptr;
  std::vector<std::wstring> read;
  if (FAILED(scheme->GetAllowedOrigins(&count, &origins)) || origins == nullptr) return read;
  for (UINT32 index = 0; index < count; ++index) read.push_back(take_co_task_text(origins[index]));
  CoTaskMemFree(origins);
  return read;
}

std::vector<CustomScheme> read_schemes(ICoreWebView2EnvironmentOptions* options) {
  ComPtr<ICoreWebView2EnvironmentOptions4> with_schemes;
  std::vector<CustomScheme> read;
  if (FAILED(options->QueryInterface(IID_PPV_ARGS(&with_schemes)))) return read;
  UINT32 count = 0;
  ICoreWebView2CustomSchemeRegistration** schemes = nullptr;
  if (FAILED(with_schemes->GetCustomSchemeRegistrations(&count, &schemes)) || schemes == nullptr) {
    return read;
  }
  for (UINT32 index = 0; index < count; ++index) {
    // The caller owns each one handed out.
    const auto scheme = win32::adopt(schemes[index]);
    if (scheme == nullptr) continue;
    using Registration = ICoreWebView2CustomSchemeRegistration;
    read.push_back({read_text(scheme.Get(), &Registration::get_SchemeName),
                    read_flag(scheme.Get(), &Registration::get_TreatAsSecure),
                    read_allowed_origins(scheme.Get()),
                    read_flag(scheme.Get(), &Registration::get_HasAuthorityComponent)});
  }
  CoTaskMemFree(schemes);
  return read;
}

}  // namespace

BrowserOptions read_browser_options(PCWSTR browser_folder, PCWSTR user_data_folder,
                                    ICoreWebView2EnvironmentOptions* options) {
  BrowserOptions read{text_of(browser_folder), text_of(user_data_folder), {}, {}, {}};
  if (options == nullptr) return read;
  using Options = ICoreWebView2EnvironmentOptions;
  read.arguments = read_text(options, &Options::get_AdditionalBrowserArguments);
  read.language = read_text(options, &Options::get_Language);
  read.schemes = read_schemes(options);
  return read;
}

}  // namespace ardesia::stand_in
