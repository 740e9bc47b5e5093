#include "platform/win32/document_scripts_win32.h"

#include <memory>

#include "platform/win32/webview2_handler_win32.h"
#include "platform/windows/wide_text.h"

namespace ardesia::win32 {

std::string top_frame_only(const std::string& script) {
  return "if (window.top === window) {\n" + script + "\n}";
}

void add_document_scripts(ICoreWebView2* view, const std::vector<std::string>& scripts,
                          std::function<void()> added) {
  auto left = std::make_shared<std::size_t>(scripts.size());
  auto done = std::make_shared<std::function<void()>>(std::move(added));
  const auto one_taken = [left, done] {
    if (--*left == 0) (*done)();
  };
  if (scripts.empty()) {
    (*done)();
    return;
  }
  // WebView2 keeps the order in which they are added.
  for (const auto& script : scripts) {
    const std::wstring text = platform::wide_from_utf8(top_frame_only(script));
    const auto handler =
        make_handler<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler>(
            [one_taken](HRESULT, LPCWSTR) {
              one_taken();
              return S_OK;
            });
    if (FAILED(view->AddScriptToExecuteOnDocumentCreated(text.c_str(), handler.Get()))) {
      one_taken();
    }
  }
}

}  // namespace ardesia::win32
