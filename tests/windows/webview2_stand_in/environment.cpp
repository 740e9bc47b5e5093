#include "environment.h"

#include "com_strings.h"
#include "controller.h"
#include "event_args.h"
#include "web_resource.h"

namespace ardesia::stand_in {

Environment::Environment(std::shared_ptr<UiQueue> queue, BrowserOptions options)
    : queue_(std::move(queue)), browser_(start_browser(std::move(options))) {}

HRESULT Environment::CreateCoreWebView2Controller(
    HWND parent, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) {
  if (handler == nullptr) return E_POINTER;
  if (!IsWindow(parent)) return HRESULT_FROM_WIN32(ERROR_INVALID_WINDOW_HANDLE);
  if (!queue_->on_its_thread()) return RPC_E_WRONG_THREAD;
  ++open_controllers_;  // the browser keeps running for it from now
  queue_->post(
      [self = ComPtr<Environment>(this), parent,
       completed = ComPtr<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(handler)] {
        // The window may have gone while the controller was on its way.
        if (!IsWindow(parent)) {
          self->controller_closed();
          completed->Invoke(HRESULT_FROM_WIN32(ERROR_INVALID_WINDOW_HANDLE), nullptr);
          return;
        }
        const auto controller = make_com_object<Controller>(self, parent);
        completed->Invoke(S_OK, controller.Get());
      });
  return S_OK;
}

HRESULT Environment::add_BrowserProcessExited(
    ICoreWebView2BrowserProcessExitedEventHandler* handler, EventRegistrationToken* token) {
  if (!queue_->on_its_thread()) return RPC_E_WRONG_THREAD;
  return browser_exited_.add(handler, token);
}

HRESULT Environment::remove_BrowserProcessExited(EventRegistrationToken token) {
  if (!queue_->on_its_thread()) return RPC_E_WRONG_THREAD;
  return browser_exited_.remove(token);
}

void Environment::controller_closed() {
  if (--open_controllers_ > 0) return;
  browser_->end([self = ComPtr<Environment>(this)] {
    // As every event: later, never inside the call that closed the last one.
    self->queue_->post([self] {
      const auto args = make_com_object<BrowserProcessExitedArgs>();
      self->browser_exited_.raise(static_cast<ICoreWebView2Environment*>(self.Get()), args.Get());
    });
  });
}

HRESULT Environment::get_BrowserVersionString(LPWSTR* version) {
  return hand_out(browser_version(), version);
}

}  // namespace ardesia::stand_in

namespace ardesia::stand_in {

HRESULT Environment::CreateWebResourceResponse(IStream* content, int status, LPCWSTR reason,
                                               LPCWSTR headers,
                                               ICoreWebView2WebResourceResponse** response) {
  if (response == nullptr) return E_POINTER;
  *response =
      make_com_object<WebResourceResponse>(content, status, text_of(reason), text_of(headers))
          .Detach();
  return S_OK;
}

}  // namespace ardesia::stand_in
