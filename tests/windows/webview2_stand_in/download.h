#pragma once

#include <functional>
#include <string>

#include "com_object.h"
#include "engine.h"
#include "event_source.h"

namespace ardesia::stand_in {

// One download of a webview, from DownloadStarting until it completes or is
// interrupted: what the engine reports of it is raised as its events.
class DownloadOperation final
    : public StandInObject<Unimplemented<ICoreWebView2DownloadOperation>> {
 public:
  // `cancel` asks the engine to stop it.
  DownloadOperation(DownloadRequest request, std::function<void()> cancel)
      : request_(std::move(request)), cancel_(std::move(cancel)) {}

  HRESULT STDMETHODCALLTYPE
  add_BytesReceivedChanged(ICoreWebView2BytesReceivedChangedEventHandler* handler,
                           EventRegistrationToken* token) override {
    return bytes_received_changed_.add(handler, token);
  }
  HRESULT STDMETHODCALLTYPE remove_BytesReceivedChanged(EventRegistrationToken token) override {
    return bytes_received_changed_.remove(token);
  }
  HRESULT STDMETHODCALLTYPE add_StateChanged(ICoreWebView2StateChangedEventHandler* handler,
                                             EventRegistrationToken* token) override {
    return state_changed_.add(handler, token);
  }
  HRESULT STDMETHODCALLTYPE remove_StateChanged(EventRegistrationToken token) override {
    return state_changed_.remove(token);
  }
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override;
  HRESULT STDMETHODCALLTYPE get_ContentDisposition(LPWSTR* disposition) override;
  HRESULT STDMETHODCALLTYPE get_MimeType(LPWSTR* mime_type) override;
  HRESULT STDMETHODCALLTYPE get_TotalBytesToReceive(INT64* total) override;
  HRESULT STDMETHODCALLTYPE get_BytesReceived(INT64* received) override;
  HRESULT STDMETHODCALLTYPE get_ResultFilePath(LPWSTR* path) override;
  HRESULT STDMETHODCALLTYPE get_State(COREWEBVIEW2_DOWNLOAD_STATE* state) override;
  HRESULT STDMETHODCALLTYPE
  get_InterruptReason(COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON* reason) override;
  // Ends as interrupted (USER_CANCELED) when the engine says so, later.
  HRESULT STDMETHODCALLTYPE Cancel() override;

  const DownloadRequest& request() const { return request_; }
  void set_result_path(std::wstring path) { request_.result_path = std::move(path); }
  // What the engine reported, raised now (the webview calls it from its queue).
  void change(INT64 received, COREWEBVIEW2_DOWNLOAD_STATE state,
              COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON reason);
  // Over (finished, or its webview closed): no more events, nothing to cancel.
  void end();

 private:
  DownloadRequest request_;
  std::function<void()> cancel_;
  INT64 received_ = 0;
  COREWEBVIEW2_DOWNLOAD_STATE state_ = COREWEBVIEW2_DOWNLOAD_STATE_IN_PROGRESS;
  COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON reason_ = COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON_NONE;
  EventSource<ICoreWebView2BytesReceivedChangedEventHandler> bytes_received_changed_;
  EventSource<ICoreWebView2StateChangedEventHandler> state_changed_;
};

}  // namespace ardesia::stand_in
