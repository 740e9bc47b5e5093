#pragma once

#include <optional>
#include <string>

#include "platform/win32/webview2_sdk_win32.h"
#include "platform/windows/win_handles.h"

namespace ardesia::win32 {

// Why the program has no web environment.
struct WebViewFailure {
  enum class Kind {
    LoaderMissing,    // no WebView2Loader.dll beside the program
    LoaderBroken,     // a file of that name that does not load or lacks the entry
    RuntimeMissing,   // the loader found no runtime, or the runtime refused
    NoAnswer,         // the runtime never answered
  };
  Kind kind;
  HRESULT code = S_OK;  // what WebView2 answered, when it did
};

// WebView2Loader.dll, from the program's own folder only (never the search
// path: a DLL of that name elsewhere is not ours), kept loaded while this
// object lives.
class WebView2Loader {
 public:
  static WebView2Loader load();

  // Null when the loader is usable.
  const WebViewFailure* failure() const { return failure_ ? &*failure_ : nullptr; }

  // Asks for an environment; `made` is called later on this thread's message
  // loop when the answer is S_OK. A failure is returned as it is, or
  // HRESULT_FROM_WIN32(ERROR_INVALID_STATE) when the loader did not load.
  HRESULT create_environment(const std::wstring& user_data_folder,
                             ICoreWebView2EnvironmentOptions* options,
                             ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* made) const;

 private:
  using CreateEntry = decltype(&CreateCoreWebView2EnvironmentWithOptions);

  WebView2Loader() = default;

  platform::UniqueModule module_;
  CreateEntry create_ = nullptr;
  std::optional<WebViewFailure> failure_;
};

}  // namespace ardesia::win32
