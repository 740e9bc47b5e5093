#include "web_resource.h"

#include "com_strings.h"

namespace ardesia::stand_in {

HRESULT WebResourceRequest::get_Uri(LPWSTR* uri) { return hand_out(request_.uri, uri); }
HRESULT WebResourceRequest::get_Method(LPWSTR* method) { return hand_out(request_.method, method); }
HRESULT WebResourceRequest::get_Content(IStream** content) {
  if (content == nullptr) return E_POINTER;
  *content = nullptr;
  return S_OK;
}

HRESULT WebResourceResponse::get_Content(IStream** content) {
  if (content == nullptr) return E_POINTER;
  return content_.CopyTo(content);
}
HRESULT WebResourceResponse::put_Content(IStream* content) {
  content_ = content;
  return S_OK;
}
HRESULT WebResourceResponse::get_StatusCode(int* status) {
  if (status == nullptr) return E_POINTER;
  *status = status_;
  return S_OK;
}
HRESULT WebResourceResponse::put_StatusCode(int status) {
  status_ = status;
  return S_OK;
}
HRESULT WebResourceResponse::get_ReasonPhrase(LPWSTR* reason) { return hand_out(reason_, reason); }
HRESULT WebResourceResponse::put_ReasonPhrase(LPCWSTR reason) {
  reason_ = text_of(reason);
  return S_OK;
}

ResourceResponse WebResourceResponse::read() const {
  ResourceResponse read{status_, reason_, headers_, {}};
  if (content_ == nullptr) return read;
  const LARGE_INTEGER start{};
  if (FAILED(content_->Seek(start, STREAM_SEEK_SET, nullptr))) return read;
  char chunk[4096];
  ULONG got = 0;
  while (SUCCEEDED(content_->Read(chunk, sizeof chunk, &got)) && got > 0) {
    read.body.append(chunk, got);
  }
  return read;
}

WebResourceRequestedArgs::WebResourceRequestedArgs(const ResourceRequest& request,
                                                   std::shared_ptr<Decision> decision)
    : context_(request.context),
      request_(make_com_object<WebResourceRequest>(request)),
      decision_(std::move(decision)) {}
HRESULT WebResourceRequestedArgs::get_Request(ICoreWebView2WebResourceRequest** request) {
  if (request == nullptr) return E_POINTER;
  return request_.CopyTo(request);
}
HRESULT WebResourceRequestedArgs::get_Response(ICoreWebView2WebResourceResponse** response) {
  if (response == nullptr) return E_POINTER;
  return response_.CopyTo(response);
}
HRESULT WebResourceRequestedArgs::put_Response(ICoreWebView2WebResourceResponse* response) {
  response_ = response;
  return S_OK;
}
HRESULT WebResourceRequestedArgs::GetDeferral(ICoreWebView2Deferral** deferral) {
  return decision_->defer(deferral);
}
HRESULT WebResourceRequestedArgs::get_ResourceContext(COREWEBVIEW2_WEB_RESOURCE_CONTEXT* context) {
  if (context == nullptr) return E_POINTER;
  *context = context_;
  return S_OK;
}

// Only a response made by the stand-in's environment can be read; the
// runtime takes no other either.
std::optional<ResourceResponse> WebResourceRequestedArgs::response() const {
  if (response_ == nullptr) return std::nullopt;
  ComPtr<ICoreWebView2WebResourceResponse> same = response_;
  auto* own = dynamic_cast<WebResourceResponse*>(same.Get());
  if (own == nullptr) return std::nullopt;
  return own->read();
}

namespace {

bool wildcard_matches(std::wstring_view pattern, std::wstring_view text) {
  // The classic greedy match with one backtrack point: linear enough for URIs.
  std::size_t p = 0, t = 0, star = std::wstring_view::npos, resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == L'*') {
      star = p++;
      resume = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (star != std::wstring_view::npos) {
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == L'*') ++p;
  return p == pattern.size();
}

}  // namespace

bool filter_matches(const std::wstring& pattern, COREWEBVIEW2_WEB_RESOURCE_CONTEXT filter_context,
                    const std::wstring& uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) {
  const bool context_matches =
      filter_context == COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL || filter_context == context;
  return context_matches && wildcard_matches(pattern, uri);
}

}  // namespace ardesia::stand_in
