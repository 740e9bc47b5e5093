#include "platform/win32/web_environment_win32.h"

#include <chrono>
#include <memory>

#include "base/deadline.h"
#include "platform/win32/webview2_handler_win32.h"

namespace ardesia::win32 {

EnvironmentMaker::EnvironmentMaker(WebView2Loader loader, std::filesystem::path user_data_folder,
                                   EnvironmentSettings settings)
    : loader_(std::move(loader)),
      user_data_folder_(user_data_folder.wstring()),
      options_(make_environment_options(settings)) {}

void EnvironmentMaker::make(Done done) const {
  if (const WebViewFailure* failure = loader_.failure()) {
    done({nullptr, *failure});
    return;
  }
  // WebView2 answers once; a failed ask never calls the handler.
  auto shared_done = std::make_shared<Done>(std::move(done));
  const auto handler = make_handler<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
      [shared_done](HRESULT result, ICoreWebView2Environment* environment) {
        if (FAILED(result) || environment == nullptr) {
          (*shared_done)({nullptr, WebViewFailure{WebViewFailure::Kind::RuntimeMissing,
                                                  FAILED(result) ? result : E_POINTER}});
        } else {
          (*shared_done)({environment, std::nullopt});
        }
        return S_OK;
      });
  const HRESULT asked =
      loader_.create_environment(user_data_folder_, options_.Get(), handler.Get());
  if (FAILED(asked)) {
    (*shared_done)({nullptr, WebViewFailure{WebViewFailure::Kind::RuntimeMissing, asked}});
  }
}

MadeEnvironment make_environment_now(const EnvironmentMaker& maker,
                                     std::chrono::milliseconds bound) {
  // Shared with the handler: an answer after the bound lands here unread.
  auto made = std::make_shared<std::optional<MadeEnvironment>>();
  maker.make([made](MadeEnvironment answer) { *made = std::move(answer); });
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (!*made) {
    const auto left = milliseconds_left(deadline, std::chrono::steady_clock::now());
    if (left.count() == 0) return {nullptr, WebViewFailure{WebViewFailure::Kind::NoAnswer}};
    MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(left.count()), QS_ALLINPUT,
                                MWMO_INPUTAVAILABLE);
    MSG message;
    while (!*made && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  return std::move(**made);
}

}  // namespace ardesia::win32
