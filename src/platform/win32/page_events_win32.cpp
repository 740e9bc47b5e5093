#include "platform/win32/page_events_win32.h"

#include "platform/win32/webview2_handler_win32.h"
#include "platform/win32/wide_out_win32.h"

namespace ardesia::win32 {

EventRegistration watch_full_screen_element(ICoreWebView2* view,
                                            std::function<void(bool full_screen)> changed) {
  const auto handler = make_handler<ICoreWebView2ContainsFullScreenElementChangedEventHandler>(
      [changed = std::move(changed)](ICoreWebView2* sender, IUnknown*) {
        BOOL full_screen = FALSE;
        if (sender != nullptr && SUCCEEDED(sender->get_ContainsFullScreenElement(&full_screen))) {
          changed(full_screen != FALSE);
        }
        return S_OK;
      });
  return EventRegistration::add(view, &ICoreWebView2::add_ContainsFullScreenElementChanged,
                                &ICoreWebView2::remove_ContainsFullScreenElementChanged, handler);
}

EventRegistration watch_process_failures(ICoreWebView2* view,
                                         std::function<void(ProcessLoss loss)> lost) {
  const auto handler = make_handler<ICoreWebView2ProcessFailedEventHandler>(
      [lost = std::move(lost)](ICoreWebView2*, ICoreWebView2ProcessFailedEventArgs* args) {
        COREWEBVIEW2_PROCESS_FAILED_KIND kind{};
        if (args == nullptr || FAILED(args->get_ProcessFailedKind(&kind))) return S_OK;
        switch (kind) {
          case COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED:
            lost(ProcessLoss::Browser);
            break;
          case COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED:
          case COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE:
            lost(ProcessLoss::Renderer);
            break;
          default:
            break;
        }
        return S_OK;
      });
  return EventRegistration::add(view, &ICoreWebView2::add_ProcessFailed,
                                &ICoreWebView2::remove_ProcessFailed, handler);
}

EventRegistration watch_web_messages(
    ICoreWebView2* view,
    std::function<void(ICoreWebView2WebMessageReceivedEventArgs& message)> received) {
  const auto handler = make_handler<ICoreWebView2WebMessageReceivedEventHandler>(
      [received = std::move(received)](ICoreWebView2*,
                                       ICoreWebView2WebMessageReceivedEventArgs* args) {
        if (args != nullptr) received(*args);
        return S_OK;
      });
  return EventRegistration::add(view, &ICoreWebView2::add_WebMessageReceived,
                                &ICoreWebView2::remove_WebMessageReceived, handler);
}

}  // namespace ardesia::win32
