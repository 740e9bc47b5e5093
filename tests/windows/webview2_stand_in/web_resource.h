#pragma once

// A resource request the shell may serve (WebResourceRequested) and the
// response it makes for it with the environment's CreateWebResourceResponse.

#include <memory>
#include <optional>
#include <string>

#include "com_object.h"
#include "decision.h"
#include "engine.h"

namespace ardesia::stand_in {

class WebResourceRequest final
    : public StandInObject<Unimplemented<ICoreWebView2WebResourceRequest>> {
 public:
  explicit WebResourceRequest(ResourceRequest request) : request_(std::move(request)) {}
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override;
  HRESULT STDMETHODCALLTYPE get_Method(LPWSTR* method) override;
  // A request of the stand-in has no body.
  HRESULT STDMETHODCALLTYPE get_Content(IStream** content) override;

 private:
  const ResourceRequest request_;
};

class WebResourceResponse final
    : public StandInObject<Unimplemented<ICoreWebView2WebResourceResponse>> {
 public:
  WebResourceResponse(IStream* content, int status, std::wstring reason, std::wstring headers)
      : content_(content),
        status_(status),
        reason_(std::move(reason)),
        headers_(std::move(headers)) {}
  HRESULT STDMETHODCALLTYPE get_Content(IStream** content) override;
  HRESULT STDMETHODCALLTYPE put_Content(IStream* content) override;
  HRESULT STDMETHODCALLTYPE get_StatusCode(int* status) override;
  HRESULT STDMETHODCALLTYPE put_StatusCode(int status) override;
  HRESULT STDMETHODCALLTYPE get_ReasonPhrase(LPWSTR* reason) override;
  HRESULT STDMETHODCALLTYPE put_ReasonPhrase(LPCWSTR reason) override;

  // What the engine is answered with: the stream read from its start to its end.
  ResourceResponse read() const;

 private:
  ComPtr<IStream> content_;
  int status_;
  std::wstring reason_;
  const std::wstring headers_;
};

class WebResourceRequestedArgs final
    : public StandInObject<Unimplemented<ICoreWebView2WebResourceRequestedEventArgs>> {
 public:
  WebResourceRequestedArgs(const ResourceRequest& request, std::shared_ptr<Decision> decision);
  HRESULT STDMETHODCALLTYPE get_Request(ICoreWebView2WebResourceRequest** request) override;
  HRESULT STDMETHODCALLTYPE get_Response(ICoreWebView2WebResourceResponse** response) override;
  HRESULT STDMETHODCALLTYPE put_Response(ICoreWebView2WebResourceResponse* response) override;
  HRESULT STDMETHODCALLTYPE GetDeferral(ICoreWebView2Deferral** deferral) override;
  HRESULT STDMETHODCALLTYPE
  get_ResourceContext(COREWEBVIEW2_WEB_RESOURCE_CONTEXT* context) override;

  // The response the handlers set, if it is one of the stand-in's.
  std::optional<ResourceResponse> response() const;

 private:
  const COREWEBVIEW2_WEB_RESOURCE_CONTEXT context_;
  const ComPtr<WebResourceRequest> request_;
  const std::shared_ptr<Decision> decision_;
  ComPtr<ICoreWebView2WebResourceResponse> response_;
};

// Whether `uri` of `context` matches a filter as AddWebResourceRequestedFilter
// takes it: `*` stands for any run of characters, the rest compares as is.
bool filter_matches(const std::wstring& pattern, COREWEBVIEW2_WEB_RESOURCE_CONTEXT filter_context,
                    const std::wstring& uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context);

}  // namespace ardesia::stand_in
