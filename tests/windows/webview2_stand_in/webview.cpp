#include "webview.h"

#include <map>
#include <mutex>
#include <regex>

#include <nlohmann/json.hpp>

#include "com_strings.h"
#include "decision.h"
#include "event_args.h"
#include "platform/windows/wide_text.h"
#include "web_resource.h"

namespace ardesia::stand_in {
namespace {

// The live webviews by their IUnknown, so one handed back to the stand-in
// (a new window, the control functions) is known as its own.
class Directory {
 public:
  static Directory& instance() {
    static Directory directory;
    return directory;
  }
  void add(IUnknown* identity, WebView* webview) {
    const std::lock_guard lock(mutex_);
    webviews_[identity] = webview;
  }
  void remove(IUnknown* identity) {
    const std::lock_guard lock(mutex_);
    webviews_.erase(identity);
  }
  WebView* find(IUnknown* identity) const {
    const std::lock_guard lock(mutex_);
    const auto found = webviews_.find(identity);
    return found == webviews_.end() ? nullptr : found->second;
  }

 private:
  mutable std::mutex mutex_;
  std::map<IUnknown*, WebView*> webviews_;
};

IUnknown* identity_of(IUnknown* object) {
  ComPtr<IUnknown> identity;
  if (object == nullptr || FAILED(object->QueryInterface(IID_PPV_ARGS(&identity)))) return nullptr;
  return identity.Get();
}

// The runtime refuses what is no absolute URI.
bool absolute_uri(const std::wstring& uri) {
  static const std::wregex scheme(L"^[A-Za-z][A-Za-z0-9+.-]*:.+");
  return std::regex_match(uri, scheme);
}

bool valid_json(const std::wstring& json) {
  return nlohmann::json::accept(platform::utf8_from_wide(json));
}

}  // namespace

WebView::WebView(ComPtr<Environment> environment, HWND parent)
    : environment_(std::move(environment)),
      settings_(make_com_object<Settings>()),
      page_(environment_->browser().open_page(parent, *this)) {
  Directory::instance().add(identity_of(sender()), this);
}

WebView::~WebView() { Directory::instance().remove(static_cast<IUnknown*>(sender())); }

void WebView::close() {
  if (std::exchange(closed_, true)) return;
  page_->close();
  // The runtime lets go of the handlers of a closed webview: a handler that
  // holds the webview does not keep it alive.
  NavigationStarting_.clear();
  NavigationCompleted_.clear();
  WebMessageReceived_.clear();
  WebResourceRequested_.clear();
  NewWindowRequested_.clear();
  DownloadStarting_.clear();
  PermissionRequested_.clear();
  ProcessFailed_.clear();
  ContainsFullScreenElementChanged_.clear();
  for (const auto& [id, download] : downloads_) download->end();
  downloads_.clear();
}

HRESULT WebView::usable() const {
  if (!environment_->queue()->on_its_thread()) return RPC_E_WRONG_THREAD;
  return closed_ ? kClosed : S_OK;
}

void WebView::later(std::function<void()> work) {
  environment_->queue()->post([self = ComPtr<WebView>(this), work = std::move(work)] {
    if (!self->closed_) work();
  });
}

HRESULT WebView::get_Settings(ICoreWebView2Settings** settings) {
  if (settings == nullptr) return E_POINTER;
  if (const HRESULT state = usable(); FAILED(state)) return state;
  return settings_.CopyTo(settings);
}

HRESULT WebView::get_Source(LPWSTR* uri) {
  if (const HRESULT state = usable(); FAILED(state)) return state;
  return hand_out(source_, uri);
}

HRESULT WebView::Navigate(LPCWSTR uri) {
  if (const HRESULT state = usable(); FAILED(state)) return state;
  const std::wstring target = text_of(uri);
  if (!absolute_uri(target)) return E_INVALIDARG;
  page_->navigate(target);
  return S_OK;
}

HRESULT WebView::Reload() {
  if (const HRESULT state = usable(); FAILED(state)) return state;
  page_->reload();
  return S_OK;
}

HRESULT WebView::AddScriptToExecuteOnDocumentCreated(
    LPCWSTR script, ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* handler) {
  if (const HRESULT state = usable(); FAILED(state)) return state;
  if (script == nullptr) return E_INVALIDARG;
  const std::wstring id = std::to_wstring(++last_script_);
  page_->add_document_script(id, script);
  if (handler != nullptr) {
    later([done = ComPtr<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler>(handler),
           id] { done->Invoke(S_OK, id.c_str()); });
  }
  return S_OK;
}

HRESULT WebView::RemoveScriptToExecuteOnDocumentCreated(LPCWSTR id) {
  if (const HRESULT state = usable(); FAILED(state)) return state;
  page_->remove_document_script(text_of(id));
  return S_OK;
}

HRESULT WebView::ExecuteScript(LPCWSTR script,
                               ICoreWebView2ExecuteScriptCompletedHandler* handler) {
  if (const HRESULT state = usable(); FAILED(state)) return state;
  if (script == nullptr) return E_INVALIDARG;
  ComPtr<ICoreWebView2ExecuteScriptCompletedHandler> done(handler);
  page_->execute_script(
      script, [this, self = ComPtr<WebView>(this), done](HRESULT result, const std::wstring& json) {
        if (done == nullptr) return;
        later([done, result, json] { done->Invoke(result, json.c_str()); });
      });
  return S_OK;
}

HRESULT WebView::PostWebMessageAsJson(LPCWSTR json) {
  if (const HRESULT state = usable(); FAILED(state)) return state;
  const std::wstring message = text_of(json);
  if (!valid_json(message)) return E_INVALIDARG;
  if (settings_->flag(L"IsWebMessageEnabled", true)) page_->post_message(message);
  return S_OK;
}

HRESULT WebView::PostWebMessageAsString(LPCWSTR text) {
  if (const HRESULT state = usable(); FAILED(state)) return state;
  return PostWebMessageAsJson(
      platform::wide_from_utf8(nlohmann::json(platform::utf8_from_wide(text_of(text))).dump())
          .c_str());
}

HRESULT WebView::AddWebResourceRequestedFilter(LPCWSTR uri,
                                               COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) {
  if (const HRESULT state = usable(); FAILED(state)) return state;
  if (uri == nullptr) return E_INVALIDARG;
  filters_.push_back({uri, context});
  return S_OK;
}

// A filter that was never added is refused, as in the runtime.
HRESULT WebView::RemoveWebResourceRequestedFilter(LPCWSTR uri,
                                                  COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) {
  if (const HRESULT state = usable(); FAILED(state)) return state;
  const std::wstring pattern = text_of(uri);
  const auto found = std::find_if(filters_.begin(), filters_.end(), [&](const Filter& filter) {
    return filter.uri == pattern && filter.context == context;
  });
  if (found == filters_.end()) return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
  filters_.erase(found);
  return S_OK;
}

HRESULT WebView::get_ContainsFullScreenElement(BOOL* full_screen) {
  if (full_screen == nullptr) return E_POINTER;
  if (const HRESULT state = usable(); FAILED(state)) return state;
  *full_screen = full_screen_ ? TRUE : FALSE;
  return S_OK;
}

HRESULT WebView::get_Environment(ICoreWebView2Environment** environment) {
  if (environment == nullptr) return E_POINTER;
  return environment_.CopyTo(environment);
}

HRESULT WebView::get_MemoryUsageTargetLevel(COREWEBVIEW2_MEMORY_USAGE_TARGET_LEVEL* level) {
  if (level == nullptr) return E_POINTER;
  if (const HRESULT state = usable(); FAILED(state)) return state;
  *level = memory_level_;
  return S_OK;
}

HRESULT WebView::put_MemoryUsageTargetLevel(COREWEBVIEW2_MEMORY_USAGE_TARGET_LEVEL level) {
  if (const HRESULT state = usable(); FAILED(state)) return state;
  if (level != COREWEBVIEW2_MEMORY_USAGE_TARGET_LEVEL_NORMAL &&
      level != COREWEBVIEW2_MEMORY_USAGE_TARGET_LEVEL_LOW) {
    return E_INVALIDARG;
  }
  memory_level_ = level;
  page_->set_memory_level(level);
  return S_OK;
}

void WebView::navigation_starting(const Navigation& navigation) {
  later([this, navigation] {
    const auto args = make_com_object<NavigationStartingArgs>(navigation);
    NavigationStarting_.raise(sender(), args.Get());
    if (!closed_) page_->decide_navigation(navigation.id, !args->cancelled());
  });
}

void WebView::source_changed(const std::wstring& uri) {
  later([this, uri] { source_ = uri; });
}

void WebView::navigation_completed(EngineId navigation, bool success,
                                   COREWEBVIEW2_WEB_ERROR_STATUS status) {
  later([this, navigation, success, status] {
    const auto args = make_com_object<NavigationCompletedArgs>(navigation, success, status);
    NavigationCompleted_.raise(sender(), args.Get());
  });
}

void WebView::web_message(const std::wstring& source, const std::wstring& json) {
  later([this, source, json] {
    if (!settings_->flag(L"IsWebMessageEnabled", true)) return;
    const auto args = make_com_object<WebMessageArgs>(source, json);
    WebMessageReceived_.raise(sender(), args.Get());
  });
}

template <typename Args, typename Handler, typename Request, typename Answer>
void WebView::ask(EventSource<Handler>& event, const Request& request, Answer answer) {
  const auto decision = std::make_shared<Decision>();
  const auto args = make_com_object<Args>(request, decision);
  decision->on_settled([self = ComPtr<WebView>(this), args, answer] {
    if (!self->closed_) answer(*self->page_, *args.Get());
  });
  event.raise(sender(), args.Get());
  decision->handlers_done();
}

void WebView::resource_requested(const ResourceRequest& request) {
  later([this, request] {
    const bool filtered = std::any_of(filters_.begin(), filters_.end(), [&](const Filter& filter) {
      return filter_matches(filter.uri, filter.context, request.uri, request.context);
    });
    if (!filtered) {
      page_->respond(request.id, std::nullopt);
      return;
    }
    ask<WebResourceRequestedArgs>(
        WebResourceRequested_, request,
        [id = request.id](EnginePage& page, WebResourceRequestedArgs& args) {
          page.respond(id, args.response());
        });
  });
}

void WebView::new_window_requested(const NewWindowRequest& request) {
  later([this, request] {
    ask<NewWindowArgs>(
        NewWindowRequested_, request, [id = request.id](EnginePage& page, NewWindowArgs& args) {
          WebView* into = own_webview(args.new_window());
          page.decide_new_window(id, into == nullptr ? nullptr : &into->page(), args.handled());
        });
  });
}

// The operation's cancel holds the webview until the download is over or
// the webview is closed.
void WebView::download_starting(const DownloadRequest& request) {
  later([this, request] {
    const auto operation = make_com_object<DownloadOperation>(
        request, [self = ComPtr<WebView>(this), id = request.id] {
          if (!self->closed_) self->page_->cancel_download(id);
        });
    ask<DownloadStartingArgs>(
        DownloadStarting_, operation,
        [this, operation, id = request.id](EnginePage& page, DownloadStartingArgs& args) {
          const DownloadDecision& decided = args.decision();
          if (decided.cancel) {
            operation->end();
          } else {
            operation->set_result_path(decided.result_path);
            downloads_[id] = operation;
          }
          page.decide_download(id, decided);
        });
  });
}

void WebView::download_changed(EngineId download, INT64 bytes_received,
                               COREWEBVIEW2_DOWNLOAD_STATE state,
                               COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON reason) {
  later([this, download, bytes_received, state, reason] {
    const auto found = downloads_.find(download);
    if (found == downloads_.end()) return;
    const ComPtr<DownloadOperation> operation = found->second;
    if (state != COREWEBVIEW2_DOWNLOAD_STATE_IN_PROGRESS) downloads_.erase(found);
    operation->change(bytes_received, state, reason);
  });
}

void WebView::permission_requested(const PermissionRequest& request) {
  later([this, request] {
    ask<PermissionArgs>(PermissionRequested_, request,
                        [id = request.id](EnginePage& page, PermissionArgs& args) {
                          page.decide_permission(id, args.state());
                        });
  });
}

void WebView::process_failed(COREWEBVIEW2_PROCESS_FAILED_KIND kind) {
  later([this, kind] {
    const auto args = make_com_object<ProcessFailedArgs>(kind);
    ProcessFailed_.raise(sender(), args.Get());
  });
}

void WebView::full_screen_changed(bool full_screen) {
  later([this, full_screen] {
    full_screen_ = full_screen;
    ContainsFullScreenElementChanged_.raise(sender(), nullptr);
  });
}

WebView* own_webview(IUnknown* webview) { return Directory::instance().find(identity_of(webview)); }

}  // namespace ardesia::stand_in
