#pragma once

#include <memory>

#include "com_object.h"
#include "engine.h"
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

  const std::shared_ptr<UiQueue>& queue() const { return queue_; }
  EngineBrowser& browser() { return *browser_; }

 private:
  ~Environment() override = default;

  const std::shared_ptr<UiQueue> queue_;
  const std::unique_ptr<EngineBrowser> browser_;
};

}  // namespace ardesia::stand_in
