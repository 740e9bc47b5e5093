#pragma once

// The arguments of the webview's events: what the engine reported, and the
// answer the handlers write into them, read back when the Decision applies.

#include <memory>
#include <string>

#include "com_object.h"
#include "decision.h"
#include "download.h"
#include "engine.h"

namespace ardesia::stand_in {

class NavigationStartingArgs final
    : public StandInObject<Unimplemented<ICoreWebView2NavigationStartingEventArgs>> {
 public:
  explicit NavigationStartingArgs(Navigation navigation) : navigation_(std::move(navigation)) {}
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override;
  HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL* user_initiated) override;
  HRESULT STDMETHODCALLTYPE get_IsRedirected(BOOL* redirected) override;
  HRESULT STDMETHODCALLTYPE get_Cancel(BOOL* cancel) override;
  HRESULT STDMETHODCALLTYPE put_Cancel(BOOL cancel) override;
  HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64* id) override;
  bool cancelled() const { return cancel_; }

 private:
  const Navigation navigation_;
  bool cancel_ = false;
};

class NavigationCompletedArgs final
    : public StandInObject<Unimplemented<ICoreWebView2NavigationCompletedEventArgs>> {
 public:
  NavigationCompletedArgs(EngineId id, bool success, COREWEBVIEW2_WEB_ERROR_STATUS status)
      : id_(id), success_(success), status_(status) {}
  HRESULT STDMETHODCALLTYPE get_IsSuccess(BOOL* success) override;
  HRESULT STDMETHODCALLTYPE get_WebErrorStatus(COREWEBVIEW2_WEB_ERROR_STATUS* status) override;
  HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64* id) override;

 private:
  const EngineId id_;
  const bool success_;
  const COREWEBVIEW2_WEB_ERROR_STATUS status_;
};

class WebMessageArgs final
    : public StandInObject<Unimplemented<ICoreWebView2WebMessageReceivedEventArgs>> {
 public:
  WebMessageArgs(std::wstring source, std::wstring json)
      : source_(std::move(source)), json_(std::move(json)) {}
  HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* source) override;
  HRESULT STDMETHODCALLTYPE get_WebMessageAsJson(LPWSTR* json) override;
  HRESULT STDMETHODCALLTYPE TryGetWebMessageAsString(LPWSTR* text) override;

 private:
  const std::wstring source_;
  const std::wstring json_;
};

class NewWindowArgs final
    : public StandInObject<Unimplemented<ICoreWebView2NewWindowRequestedEventArgs>> {
 public:
  NewWindowArgs(NewWindowRequest request, std::shared_ptr<Decision> decision)
      : request_(std::move(request)), decision_(std::move(decision)) {}
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override;
  HRESULT STDMETHODCALLTYPE put_NewWindow(ICoreWebView2* webview) override;
  HRESULT STDMETHODCALLTYPE get_NewWindow(ICoreWebView2** webview) override;
  HRESULT STDMETHODCALLTYPE put_Handled(BOOL handled) override;
  HRESULT STDMETHODCALLTYPE get_Handled(BOOL* handled) override;
  HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL* user_initiated) override;
  HRESULT STDMETHODCALLTYPE GetDeferral(ICoreWebView2Deferral** deferral) override;
  ICoreWebView2* new_window() const { return new_window_.Get(); }
  bool handled() const { return handled_; }

 private:
  const NewWindowRequest request_;
  const std::shared_ptr<Decision> decision_;
  ComPtr<ICoreWebView2> new_window_;
  bool handled_ = false;
};

class DownloadStartingArgs final
    : public StandInObject<Unimplemented<ICoreWebView2DownloadStartingEventArgs>> {
 public:
  DownloadStartingArgs(ComPtr<DownloadOperation> operation, std::shared_ptr<Decision> decision);
  HRESULT STDMETHODCALLTYPE
  get_DownloadOperation(ICoreWebView2DownloadOperation** operation) override;
  HRESULT STDMETHODCALLTYPE get_Cancel(BOOL* cancel) override;
  HRESULT STDMETHODCALLTYPE put_Cancel(BOOL cancel) override;
  HRESULT STDMETHODCALLTYPE get_ResultFilePath(LPWSTR* path) override;
  HRESULT STDMETHODCALLTYPE put_ResultFilePath(LPCWSTR path) override;
  HRESULT STDMETHODCALLTYPE get_Handled(BOOL* handled) override;
  HRESULT STDMETHODCALLTYPE put_Handled(BOOL handled) override;
  HRESULT STDMETHODCALLTYPE GetDeferral(ICoreWebView2Deferral** deferral) override;
  const DownloadDecision& decision() const { return decided_; }

 private:
  const ComPtr<DownloadOperation> operation_;
  const std::shared_ptr<Decision> decision_;
  DownloadDecision decided_;
};

class PermissionArgs final
    : public StandInObject<Unimplemented<ICoreWebView2PermissionRequestedEventArgs>> {
 public:
  PermissionArgs(PermissionRequest request, std::shared_ptr<Decision> decision)
      : request_(std::move(request)), decision_(std::move(decision)) {}
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override;
  HRESULT STDMETHODCALLTYPE get_PermissionKind(COREWEBVIEW2_PERMISSION_KIND* kind) override;
  HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL* user_initiated) override;
  HRESULT STDMETHODCALLTYPE get_State(COREWEBVIEW2_PERMISSION_STATE* state) override;
  HRESULT STDMETHODCALLTYPE put_State(COREWEBVIEW2_PERMISSION_STATE state) override;
  HRESULT STDMETHODCALLTYPE GetDeferral(ICoreWebView2Deferral** deferral) override;
  COREWEBVIEW2_PERMISSION_STATE state() const { return state_; }

 private:
  const PermissionRequest request_;
  const std::shared_ptr<Decision> decision_;
  COREWEBVIEW2_PERMISSION_STATE state_ = COREWEBVIEW2_PERMISSION_STATE_DEFAULT;
};

class ProcessFailedArgs final
    : public StandInObject<Unimplemented<ICoreWebView2ProcessFailedEventArgs>> {
 public:
  explicit ProcessFailedArgs(COREWEBVIEW2_PROCESS_FAILED_KIND kind) : kind_(kind) {}
  HRESULT STDMETHODCALLTYPE get_ProcessFailedKind(COREWEBVIEW2_PROCESS_FAILED_KIND* kind) override;

 private:
  const COREWEBVIEW2_PROCESS_FAILED_KIND kind_;
};

// The browser of the stand-in runs in this process, so that is its id.
class BrowserProcessExitedArgs final
    : public StandInObject<Unimplemented<ICoreWebView2BrowserProcessExitedEventArgs>> {
 public:
  HRESULT STDMETHODCALLTYPE
  get_BrowserProcessExitKind(COREWEBVIEW2_BROWSER_PROCESS_EXIT_KIND* kind) override;
  HRESULT STDMETHODCALLTYPE get_BrowserProcessId(UINT32* id) override;
};

}  // namespace ardesia::stand_in
