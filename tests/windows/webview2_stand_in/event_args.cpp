#include "event_args.h"

#include <nlohmann/json.hpp>

#include "com_strings.h"
#include "platform/windows/wide_text.h"

namespace ardesia::stand_in {
namespace {

template <typename Value>
HRESULT give(Value value, Value* out) {
  if (out == nullptr) return E_POINTER;
  *out = value;
  return S_OK;
}

HRESULT give_flag(bool value, BOOL* out) { return give<BOOL>(value ? TRUE : FALSE, out); }

}  // namespace

HRESULT NavigationStartingArgs::get_Uri(LPWSTR* uri) { return hand_out(navigation_.uri, uri); }
HRESULT NavigationStartingArgs::get_IsUserInitiated(BOOL* user_initiated) {
  return give_flag(navigation_.user_initiated, user_initiated);
}
HRESULT NavigationStartingArgs::get_IsRedirected(BOOL* redirected) {
  return give_flag(navigation_.redirected, redirected);
}
HRESULT NavigationStartingArgs::get_Cancel(BOOL* cancel) { return give_flag(cancel_, cancel); }
HRESULT NavigationStartingArgs::put_Cancel(BOOL cancel) {
  cancel_ = cancel != FALSE;
  return S_OK;
}
HRESULT NavigationStartingArgs::get_NavigationId(UINT64* id) {
  return give<UINT64>(navigation_.id, id);
}

HRESULT NavigationCompletedArgs::get_IsSuccess(BOOL* success) {
  return give_flag(success_, success);
}
HRESULT NavigationCompletedArgs::get_WebErrorStatus(COREWEBVIEW2_WEB_ERROR_STATUS* status) {
  return give(status_, status);
}
HRESULT NavigationCompletedArgs::get_NavigationId(UINT64* id) { return give<UINT64>(id_, id); }

HRESULT WebMessageArgs::get_Source(LPWSTR* source) { return hand_out(source_, source); }
HRESULT WebMessageArgs::get_WebMessageAsJson(LPWSTR* json) { return hand_out(json_, json); }
// As in the runtime: only a message that is a string reads as one.
HRESULT WebMessageArgs::TryGetWebMessageAsString(LPWSTR* text) {
  if (text == nullptr) return E_POINTER;
  *text = nullptr;
  const auto message =
      nlohmann::json::parse(platform::utf8_from_wide(json_), nullptr, /*allow_exceptions=*/false);
  if (!message.is_string()) return E_INVALIDARG;
  return hand_out(platform::wide_from_utf8(message.get<std::string>()), text);
}

HRESULT NewWindowArgs::get_Uri(LPWSTR* uri) { return hand_out(request_.uri, uri); }
HRESULT NewWindowArgs::put_NewWindow(ICoreWebView2* webview) {
  new_window_ = webview;
  return S_OK;
}
HRESULT NewWindowArgs::get_NewWindow(ICoreWebView2** webview) {
  if (webview == nullptr) return E_POINTER;
  return new_window_.CopyTo(webview);
}
HRESULT NewWindowArgs::put_Handled(BOOL handled) {
  handled_ = handled != FALSE;
  return S_OK;
}
HRESULT NewWindowArgs::get_Handled(BOOL* handled) { return give_flag(handled_, handled); }
HRESULT NewWindowArgs::get_IsUserInitiated(BOOL* user_initiated) {
  return give_flag(request_.user_initiated, user_initiated);
}
HRESULT NewWindowArgs::GetDeferral(ICoreWebView2Deferral** deferral) {
  return decision_->defer(deferral);
}

DownloadStartingArgs::DownloadStartingArgs(ComPtr<DownloadOperation> operation,
                                           std::shared_ptr<Decision> decision)
    : operation_(std::move(operation)),
      decision_(std::move(decision)),
      decided_{false, false, operation_->request().result_path} {}
HRESULT DownloadStartingArgs::get_DownloadOperation(ICoreWebView2DownloadOperation** operation) {
  if (operation == nullptr) return E_POINTER;
  return operation_.CopyTo(operation);
}
HRESULT DownloadStartingArgs::get_Cancel(BOOL* cancel) {
  return give_flag(decided_.cancel, cancel);
}
HRESULT DownloadStartingArgs::put_Cancel(BOOL cancel) {
  decided_.cancel = cancel != FALSE;
  return S_OK;
}
HRESULT DownloadStartingArgs::get_ResultFilePath(LPWSTR* path) {
  return hand_out(decided_.result_path, path);
}
HRESULT DownloadStartingArgs::put_ResultFilePath(LPCWSTR path) {
  if (path == nullptr) return E_INVALIDARG;
  decided_.result_path = path;
  return S_OK;
}
HRESULT DownloadStartingArgs::get_Handled(BOOL* handled) {
  return give_flag(decided_.handled, handled);
}
HRESULT DownloadStartingArgs::put_Handled(BOOL handled) {
  decided_.handled = handled != FALSE;
  return S_OK;
}
HRESULT DownloadStartingArgs::GetDeferral(ICoreWebView2Deferral** deferral) {
  return decision_->defer(deferral);
}

HRESULT PermissionArgs::get_Uri(LPWSTR* uri) { return hand_out(request_.uri, uri); }
HRESULT PermissionArgs::get_PermissionKind(COREWEBVIEW2_PERMISSION_KIND* kind) {
  return give(request_.kind, kind);
}
HRESULT PermissionArgs::get_IsUserInitiated(BOOL* user_initiated) {
  return give_flag(request_.user_initiated, user_initiated);
}
HRESULT PermissionArgs::get_State(COREWEBVIEW2_PERMISSION_STATE* state) {
  return give(state_, state);
}
HRESULT PermissionArgs::put_State(COREWEBVIEW2_PERMISSION_STATE state) {
  if (state != COREWEBVIEW2_PERMISSION_STATE_DEFAULT &&
      state != COREWEBVIEW2_PERMISSION_STATE_ALLOW && state != COREWEBVIEW2_PERMISSION_STATE_DENY) {
    return E_INVALIDARG;
  }
  state_ = state;
  return S_OK;
}
HRESULT PermissionArgs::GetDeferral(ICoreWebView2Deferral** deferral) {
  return decision_->defer(deferral);
}

HRESULT ProcessFailedArgs::get_ProcessFailedKind(COREWEBVIEW2_PROCESS_FAILED_KIND* kind) {
  return give(kind_, kind);
}

HRESULT BrowserProcessExitedArgs::get_BrowserProcessExitKind(
    COREWEBVIEW2_BROWSER_PROCESS_EXIT_KIND* kind) {
  return give(COREWEBVIEW2_BROWSER_PROCESS_EXIT_KIND_NORMAL, kind);
}

HRESULT BrowserProcessExitedArgs::get_BrowserProcessId(UINT32* id) {
  return give(static_cast<UINT32>(GetCurrentProcessId()), id);
}

}  // namespace ardesia::stand_in
