#include "platform/win32/webview2_loader_win32.h"

namespace ardesia::win32 {

WebView2Loader WebView2Loader::load() {
  WebView2Loader loader;
  loader.module_ = platform::UniqueModule(
      LoadLibraryExW(L"WebView2Loader.dll", nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR));
  if (!loader.module_.valid()) {
    const DWORD error = GetLastError();
    // A file that is there but does not load (not a DLL, another machine's)
    // is a damaged installation, not a missing file.
    loader.failure_ = WebViewFailure{error == ERROR_MOD_NOT_FOUND
                                         ? WebViewFailure::Kind::LoaderMissing
                                         : WebViewFailure::Kind::LoaderBroken,
                                     HRESULT_FROM_WIN32(error)};
    return loader;
  }
  loader.create_ = reinterpret_cast<CreateEntry>(reinterpret_cast<void*>(
      GetProcAddress(loader.module_.get(), "CreateCoreWebView2EnvironmentWithOptions")));
  if (loader.create_ == nullptr) {
    loader.failure_ = WebViewFailure{WebViewFailure::Kind::LoaderBroken,
                                     HRESULT_FROM_WIN32(GetLastError())};
    loader.module_.reset();
  }
  return loader;
}

HRESULT WebView2Loader::create_environment(
    const std::wstring& user_data_folder, ICoreWebView2EnvironmentOptions* options,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* made) const {
  if (create_ == nullptr) return HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
  // No browser folder: the installed Evergreen runtime.
  return create_(nullptr, user_data_folder.c_str(), options, made);
}

}  // namespace ardesia::win32
