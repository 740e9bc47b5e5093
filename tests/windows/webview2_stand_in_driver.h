#pragma once

#include <wrl/client.h>

#include "platform/win32/webview2_sdk_win32.h"

#include <nlohmann/json.hpp>

#include "windows/webview2_stand_in/stand_in_control.h"

namespace ardesia::testing {

using Microsoft::WRL::ComPtr;

// `object` as `Wanted`, or null (mingw-w64's ComPtr has no As() that returns one).
template <typename Wanted, typename Object>
ComPtr<Wanted> as(const ComPtr<Object>& object) {
  ComPtr<Wanted> wanted;
  if (object != nullptr) object->QueryInterface(IID_PPV_ARGS(&wanted));
  return wanted;
}

// What QueryInterface answers for `Wanted`.
template <typename Wanted, typename Object>
HRESULT query(const ComPtr<Object>& object) {
  ComPtr<Wanted> wanted;
  return object->QueryInterface(IID_PPV_ARGS(&wanted));
}

// The stand-in WebView2Loader.dll beside the test program, loaded the way the
// shell loads the loader, with its entries and control functions.
class StandIn {
 public:
  // Loaded once and kept for the process: objects it made may outlive a
  // failing test.
  static const StandIn& loaded();

  bool ok() const {
    return create_environment != nullptr && snapshot_ != nullptr && play_ != nullptr;
  }

  decltype(&CreateCoreWebView2EnvironmentWithOptions) create_environment = nullptr;
  decltype(&GetAvailableCoreWebView2BrowserVersionString) available_version = nullptr;

  int page_of(ICoreWebView2* webview) const { return page_of_(webview); }
  long live_objects() const { return live_objects_(); }
  // What page `page` does on its own (the actions are in stand_in_control.h).
  bool play(int page, const nlohmann::json& action) const {
    return play_(page, action.dump().c_str()) != FALSE;
  }
  // The whole snapshot, and one page's or browser's entry in it (null if none).
  nlohmann::json snapshot() const;
  nlohmann::json page(int id) const;
  nlohmann::json browser(int id) const;

 private:
  StandIn();

  decltype(&ArdesiaStandIn_PageOf) page_of_ = nullptr;
  decltype(&ArdesiaStandIn_Snapshot) snapshot_ = nullptr;
  decltype(&ArdesiaStandIn_LiveObjects) live_objects_ = nullptr;
  decltype(&ArdesiaStandIn_Play) play_ = nullptr;
};

// An environment, a controller in `parent` and its webview, made through the
// stand-in on this thread (a single-threaded apartment), each step's
// completion pumped for; what a step did not give stays null.
struct StandInWebView {
  ComPtr<ICoreWebView2Environment> environment;
  ComPtr<ICoreWebView2Controller> controller;
  ComPtr<ICoreWebView2> webview;
};
StandInWebView make_stand_in_webview(HWND parent,
                                     ICoreWebView2EnvironmentOptions* options = nullptr,
                                     const wchar_t* user_data_folder = nullptr);

}  // namespace ardesia::testing
