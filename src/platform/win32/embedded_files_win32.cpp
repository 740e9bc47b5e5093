#include "platform/win32/embedded_files_win32.h"

#include <shlwapi.h>

#include "base/embedded_pages.h"
#include "base/url.h"
#include "base/url_encoding.h"
#include "platform/win32/com_object_win32.h"
#include "platform/win32/embedded_resources_win32.h"
#include "platform/win32/webview2_handler_win32.h"
#include "platform/win32/wide_out_win32.h"
#include "platform/windows/wide_text.h"

namespace ardesia::win32 {
namespace {

using Microsoft::WRL::ComPtr;

ComPtr<ICoreWebView2WebResourceResponse> response_for(ICoreWebView2Environment& environment,
                                                      const std::optional<EmbeddedFile>& file) {
  ComPtr<ICoreWebView2WebResourceResponse> response;
  if (!file) {
    environment.CreateWebResourceResponse(nullptr, 404, L"Not Found", L"", &response);
    return response;
  }
  // The stream holds its own copy of the bytes.
  const ComPtr<IStream> body = adopt(SHCreateMemStream(
      reinterpret_cast<const BYTE*>(file->bytes.data()), static_cast<UINT>(file->bytes.size())));
  const std::wstring headers = L"Content-Type: " + platform::wide_from_utf8(file->mime_type);
  environment.CreateWebResourceResponse(body.Get(), 200, L"OK", headers.c_str(), &response);
  return response;
}

}  // namespace

EmbeddedFiles program_embedded_files() {
  return [](const std::string& name) -> std::optional<EmbeddedFile> {
    if (!is_embedded_page_name(name)) return std::nullopt;
    const auto type = embedded_page_type(name);
    if (!type) return std::nullopt;
    const auto bytes = embedded_page_bytes(name);
    if (!bytes) return std::nullopt;
    return EmbeddedFile{*bytes, std::string(*type)};
  };
}

std::optional<std::string> embedded_file_name(const std::string& url, const std::string& scheme,
                                              const std::string& host) {
  const auto parsed = parse_url(url);
  if (!parsed || parsed->scheme != scheme || parsed->host != host) return std::nullopt;
  const std::string name = url_parts::percent_decode(std::string_view(parsed->path).substr(1));
  if (name.empty() || name.find_first_of("/\\") != std::string::npos ||
      name.find("..") != std::string::npos) {
    return std::nullopt;
  }
  return name;
}

EventRegistration serve_embedded_files(ICoreWebView2* view, ICoreWebView2Environment* environment,
                                       const std::string& scheme, const std::string& host,
                                       EmbeddedFiles files) {
  if (view == nullptr || environment == nullptr) return {};
  const std::wstring filter = platform::wide_from_utf8(scheme) + L"://*";
  if (FAILED(view->AddWebResourceRequestedFilter(filter.c_str(),
                                                 COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL))) {
    return {};
  }
  auto handler = make_handler<ICoreWebView2WebResourceRequestedEventHandler>(
      [kept = ComPtr<ICoreWebView2Environment>(environment), scheme, host,
       files = std::move(files)](ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs* args) {
        ComPtr<ICoreWebView2WebResourceRequest> request;
        if (args == nullptr || FAILED(args->get_Request(&request))) return S_OK;
        const std::string url = utf8_out([&](LPWSTR* out) { return request->get_Uri(out); });
        const std::string method = utf8_out([&](LPWSTR* out) { return request->get_Method(out); });
        std::optional<EmbeddedFile> file;
        if (method == "GET") {
          if (const auto name = embedded_file_name(url, scheme, host)) file = files(*name);
        }
        if (const auto response = response_for(*kept.Get(), file))
          args->put_Response(response.Get());
        return S_OK;
      });
  return EventRegistration::add(view, &ICoreWebView2::add_WebResourceRequested,
                                &ICoreWebView2::remove_WebResourceRequested, handler);
}

}  // namespace ardesia::win32
