// The entries of WebView2Loader.dll the program calls, with the SDK's own
// declarations (WebView2.h) and names (WebView2Loader.def).
#include "browser_options.h"
#include "com_strings.h"
#include "environment.h"

namespace stand_in = ardesia::stand_in;

namespace {

// The runtime lives in a single-threaded apartment with a message loop.
HRESULT check_apartment() {
  APTTYPE type{};
  APTTYPEQUALIFIER qualifier{};
  if (FAILED(CoGetApartmentType(&type, &qualifier))) return CO_E_NOTINITIALIZED;
  return type == APTTYPE_STA || type == APTTYPE_MAINSTA ? S_OK : RPC_E_CHANGED_MODE;
}

}  // namespace

STDAPI CreateCoreWebView2EnvironmentWithOptions(
    PCWSTR browserExecutableFolder, PCWSTR userDataFolder,
    ICoreWebView2EnvironmentOptions* environmentOptions,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* environmentCreatedHandler) {
  if (environmentCreatedHandler == nullptr) return E_POINTER;
  if (const HRESULT apartment = check_apartment(); FAILED(apartment)) return apartment;
  auto queue = stand_in::UiQueue::make_for_this_thread();
  if (queue == nullptr) return E_FAIL;
  const auto environment = stand_in::make_com_object<stand_in::Environment>(
      queue,
      stand_in::read_browser_options(browserExecutableFolder, userDataFolder, environmentOptions));
  using Completed = ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler;
  queue->post([environment, completed = stand_in::ComPtr<Completed>(environmentCreatedHandler)] {
    completed->Invoke(S_OK, environment.Get());
  });
  return S_OK;
}

STDAPI GetAvailableCoreWebView2BrowserVersionString(PCWSTR, LPWSTR* versionInfo) {
  return stand_in::hand_out(stand_in::browser_version(), versionInfo);
}
