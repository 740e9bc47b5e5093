#pragma once

#include <memory>

#include "com_object.h"
#include "engine.h"
#include "event_source.h"
#include "ui_queue.h"

namespace ardesia::stand_in {

// The one environment of a browser: it makes the controllers, on the thread
// it was made on, whose queue all its objects raise their events from.
class Environment final : public StandInObject<Unimplemented<ICoreWebView2Environment5>> {
 public:
  Environment(std::shared_ptr<UiQueue> queue, BrowserOptions options);

  HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
      HWND parent, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) override;
  HRESULT STDMETHODCALLTYPE get_BrowserVersionString(LPWSTR* version) override;
  HRESULT STDMETHODCALLTYPE
  CreateWebResourceResponse(IStream* content, int status, LPCWSTR reason, LPCWSTR headers,
                            ICoreWebView2WebResourceResponse** response) override;
  HRESULT STDMETHODCALLTYPE
  add_BrowserProcessExited(ICoreWebView2BrowserProcessExitedEventHandler* handler,
                           EventRegistrationToken* token) override;
  HRESULT STDMETHODCALLTYPE remove_BrowserProcessExited(EventRegistrationToken token) override;

  // A controller tells it when it is closed: once the last one, made or on
  // its way, is, the browser ends and BrowserProcessExited follows from the
  // queue.
  void controller_closed();

  const std::shared_ptr<UiQueue>& queue() const { return queue_; }
  EngineBrowser& browser() { return *browser_; }

 private:
  ~Environment() override = default;

  const std::shared_ptr<UiQueue> queue_;
  const std::unique_ptr<EngineBrowser> browser_;
  EventSource<ICoreWebView2BrowserProcessExitedEventHandler> browser_exited_;
  int open_controllers_ = 0;  // made and not closed, or on their way
};

}  // namespace ardesia::stand_in
