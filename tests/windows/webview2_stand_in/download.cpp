#include "download.h"

#include "com_strings.h"

namespace ardesia::stand_in {
namespace {

template <typename Value>
HRESULT give(Value value, Value* out) {
  if (out == nullptr) return E_POINTER;
  *out = value;
  return S_OK;
}

}  // namespace

HRESULT DownloadOperation::get_Uri(LPWSTR* uri) { return hand_out(request_.uri, uri); }
HRESULT DownloadOperation::get_ContentDisposition(LPWSTR* disposition) {
  return hand_out(request_.content_disposition, disposition);
}
HRESULT DownloadOperation::get_MimeType(LPWSTR* mime_type) {
  return hand_out(request_.mime_type, mime_type);
}
HRESULT DownloadOperation::get_TotalBytesToReceive(INT64* total) {
  return give(request_.total_bytes, total);
}
HRESULT DownloadOperation::get_BytesReceived(INT64* received) { return give(received_, received); }
HRESULT DownloadOperation::get_ResultFilePath(LPWSTR* path) {
  return hand_out(request_.result_path, path);
}
HRESULT DownloadOperation::get_State(COREWEBVIEW2_DOWNLOAD_STATE* state) {
  return give(state_, state);
}
HRESULT DownloadOperation::get_InterruptReason(COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON* reason) {
  return give(reason_, reason);
}

HRESULT DownloadOperation::Cancel() {
  if (cancel_) cancel_();
  return S_OK;
}

void DownloadOperation::change(INT64 received, COREWEBVIEW2_DOWNLOAD_STATE state,
                               COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON reason) {
  if (!cancel_) return;
  // A handler may let go of the last other reference.
  const ComPtr<DownloadOperation> keep(this);
  if (received != received_) {
    received_ = received;
    bytes_received_changed_.raise(static_cast<ICoreWebView2DownloadOperation*>(this), nullptr);
  }
  if (state != state_) {
    state_ = state;
    reason_ = reason;
    state_changed_.raise(static_cast<ICoreWebView2DownloadOperation*>(this), nullptr);
  }
  if (state_ != COREWEBVIEW2_DOWNLOAD_STATE_IN_PROGRESS) end();
}

void DownloadOperation::end() {
  cancel_ = nullptr;
  bytes_received_changed_.clear();
  state_changed_.clear();
}

}  // namespace ardesia::stand_in
