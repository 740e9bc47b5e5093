#include "windows/webview2_stand_in_driver.h"

#include <string>

#include "platform/win32/webview2_handler_win32.h"
#include "windows/win_test_support.h"

namespace ardesia::testing {
namespace {

using win32::make_handler;

template <typename Function>
Function entry(HMODULE module, const char* name) {
  if (module == nullptr) return nullptr;
  // Through void(*)(): GetProcAddress's type says nothing of the entry's.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

nlohmann::json entry_with_id(const nlohmann::json& list, int id) {
  for (const auto& item : list) {
    if (item.at("id") == id) return item;
  }
  return nullptr;
}

}  // namespace

const StandIn& StandIn::loaded() {
  static const StandIn stand_in;
  return stand_in;
}

StandIn::StandIn() {
  const HMODULE module =
      LoadLibraryExW(L"WebView2Loader.dll", nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR);
  create_environment =
      entry<decltype(create_environment)>(module, "CreateCoreWebView2EnvironmentWithOptions");
  available_version =
      entry<decltype(available_version)>(module, "GetAvailableCoreWebView2BrowserVersionString");
  page_of_ = entry<decltype(page_of_)>(module, "ArdesiaStandIn_PageOf");
  snapshot_ = entry<decltype(snapshot_)>(module, "ArdesiaStandIn_Snapshot");
  live_objects_ = entry<decltype(live_objects_)>(module, "ArdesiaStandIn_LiveObjects");
  play_ = entry<decltype(play_)>(module, "ArdesiaStandIn_Play");
}

nlohmann::json StandIn::snapshot() const {
  std::string text(snapshot_(nullptr, 0), '\0');
  text.resize(snapshot_(text.data(), static_cast<UINT32>(text.size())) - 1);
  return nlohmann::json::parse(text);
}

nlohmann::json StandIn::page(int id) const { return entry_with_id(snapshot().at("pages"), id); }

nlohmann::json StandIn::browser(int id) const {
  return entry_with_id(snapshot().at("browsers"), id);
}

StandInWebView make_stand_in_webview(HWND parent, ICoreWebView2EnvironmentOptions* options,
                                     const wchar_t* user_data_folder) {
  StandInWebView made;
  bool environment_done = false;
  const auto environment_created =
      make_handler<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
          [&](HRESULT, ICoreWebView2Environment* environment) {
            made.environment = environment;
            environment_done = true;
            return S_OK;
          });
  if (FAILED(StandIn::loaded().create_environment(nullptr, user_data_folder, options,
                                                  environment_created.Get())) ||
      !pump_messages_until([&] { return environment_done; }) || made.environment == nullptr) {
    return made;
  }
  bool controller_done = false;
  const auto controller_created =
      make_handler<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
          [&](HRESULT, ICoreWebView2Controller* controller) {
            made.controller = controller;
            controller_done = true;
            return S_OK;
          });
  if (FAILED(made.environment->CreateCoreWebView2Controller(parent, controller_created.Get())) ||
      !pump_messages_until([&] { return controller_done; }) || made.controller == nullptr) {
    return made;
  }
  made.controller->get_CoreWebView2(&made.webview);
  return made;
}

}  // namespace ardesia::testing
