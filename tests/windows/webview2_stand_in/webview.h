#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "com_object.h"
#include "download.h"
#include "engine.h"
#include "environment.h"
#include "event_source.h"
#include "settings.h"

namespace ardesia::stand_in {

// The webview: its calls become the page's actions; what the page reports
// becomes its events, raised later from the UI thread's queue, never after
// it is closed.
class WebView final : public StandInObject<Unimplemented<ICoreWebView2_19>>, private PageEvents {
 public:
  WebView(ComPtr<Environment> environment, HWND parent);

  HRESULT STDMETHODCALLTYPE get_Settings(ICoreWebView2Settings** settings) override;
  HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* uri) override;
  HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR uri) override;
  HRESULT STDMETHODCALLTYPE Reload() override;
  HRESULT STDMETHODCALLTYPE AddScriptToExecuteOnDocumentCreated(
      LPCWSTR script,
      ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* handler) override;
  HRESULT STDMETHODCALLTYPE RemoveScriptToExecuteOnDocumentCreated(LPCWSTR id) override;
  HRESULT STDMETHODCALLTYPE
  ExecuteScript(LPCWSTR script, ICoreWebView2ExecuteScriptCompletedHandler* handler) override;
  HRESULT STDMETHODCALLTYPE PostWebMessageAsJson(LPCWSTR json) override;
  HRESULT STDMETHODCALLTYPE PostWebMessageAsString(LPCWSTR text) override;
  HRESULT STDMETHODCALLTYPE
  AddWebResourceRequestedFilter(LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) override;
  HRESULT STDMETHODCALLTYPE
  RemoveWebResourceRequestedFilter(LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) override;
  HRESULT STDMETHODCALLTYPE get_ContainsFullScreenElement(BOOL* full_screen) override;
  HRESULT STDMETHODCALLTYPE get_Environment(ICoreWebView2Environment** environment) override;
  HRESULT STDMETHODCALLTYPE
  get_MemoryUsageTargetLevel(COREWEBVIEW2_MEMORY_USAGE_TARGET_LEVEL* level) override;
  HRESULT STDMETHODCALLTYPE
  put_MemoryUsageTargetLevel(COREWEBVIEW2_MEMORY_USAGE_TARGET_LEVEL level) override;

#define ARDESIA_STAND_IN_EVENT(Name, Handler)                                                      \
  HRESULT STDMETHODCALLTYPE add_##Name(Handler* handler, EventRegistrationToken* token) override { \
    const HRESULT state = usable();                                                                \
    return FAILED(state) ? state : Name##_.add(handler, token);                                    \
  }                                                                                                \
  HRESULT STDMETHODCALLTYPE remove_##Name(EventRegistrationToken token) override {                 \
    return Name##_.remove(token);                                                                  \
  }
  ARDESIA_STAND_IN_EVENT(NavigationStarting, ICoreWebView2NavigationStartingEventHandler)
  ARDESIA_STAND_IN_EVENT(NavigationCompleted, ICoreWebView2NavigationCompletedEventHandler)
  ARDESIA_STAND_IN_EVENT(WebMessageReceived, ICoreWebView2WebMessageReceivedEventHandler)
  ARDESIA_STAND_IN_EVENT(WebResourceRequested, ICoreWebView2WebResourceRequestedEventHandler)
  ARDESIA_STAND_IN_EVENT(NewWindowRequested, ICoreWebView2NewWindowRequestedEventHandler)
  ARDESIA_STAND_IN_EVENT(DownloadStarting, ICoreWebView2DownloadStartingEventHandler)
  ARDESIA_STAND_IN_EVENT(PermissionRequested, ICoreWebView2PermissionRequestedEventHandler)
  ARDESIA_STAND_IN_EVENT(ProcessFailed, ICoreWebView2ProcessFailedEventHandler)
  ARDESIA_STAND_IN_EVENT(ContainsFullScreenElementChanged,
                         ICoreWebView2ContainsFullScreenElementChangedEventHandler)
#undef ARDESIA_STAND_IN_EVENT

  // For its controller.
  EnginePage& page() { return *page_; }
  void close();

 private:
  ~WebView() override;
  ICoreWebView2* sender() { return this; }
  // What a call answers before it does anything: the runtime is called on
  // its UI thread only, and a closed webview refuses everything.
  HRESULT usable() const;
  // `work` later from the queue, unless the webview is closed by then.
  void later(std::function<void()> work);
  // Raises an event whose handlers answer the engine through `Args`; `answer`
  // gets them once the Decision settles, unless the webview is closed by then.
  template <typename Args, typename Handler, typename Request, typename Answer>
  void ask(EventSource<Handler>& event, const Request& request, Answer answer);

  void navigation_starting(const Navigation& navigation) override;
  void source_changed(const std::wstring& uri) override;
  void navigation_completed(EngineId navigation, bool success,
                            COREWEBVIEW2_WEB_ERROR_STATUS status) override;
  void web_message(const std::wstring& source, const std::wstring& json) override;
  void resource_requested(const ResourceRequest& request) override;
  void new_window_requested(const NewWindowRequest& request) override;
  void download_starting(const DownloadRequest& request) override;
  void download_changed(EngineId download, INT64 bytes_received, COREWEBVIEW2_DOWNLOAD_STATE state,
                        COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON reason) override;
  void permission_requested(const PermissionRequest& request) override;
  void process_failed(COREWEBVIEW2_PROCESS_FAILED_KIND kind) override;
  void full_screen_changed(bool full_screen) override;

  struct Filter {
    std::wstring uri;
    COREWEBVIEW2_WEB_RESOURCE_CONTEXT context;
  };

  const ComPtr<Environment> environment_;
  const ComPtr<Settings> settings_;
  bool closed_ = false;
  std::wstring source_ = L"about:blank";
  bool full_screen_ = false;
  int last_script_ = 0;
  std::vector<Filter> filters_;
  // The downloads let go on and not over yet.
  std::map<EngineId, ComPtr<DownloadOperation>> downloads_;
  COREWEBVIEW2_MEMORY_USAGE_TARGET_LEVEL memory_level_ =
      COREWEBVIEW2_MEMORY_USAGE_TARGET_LEVEL_NORMAL;

  EventSource<ICoreWebView2NavigationStartingEventHandler> NavigationStarting_;
  EventSource<ICoreWebView2NavigationCompletedEventHandler> NavigationCompleted_;
  EventSource<ICoreWebView2WebMessageReceivedEventHandler> WebMessageReceived_;
  EventSource<ICoreWebView2WebResourceRequestedEventHandler> WebResourceRequested_;
  EventSource<ICoreWebView2NewWindowRequestedEventHandler> NewWindowRequested_;
  EventSource<ICoreWebView2DownloadStartingEventHandler> DownloadStarting_;
  EventSource<ICoreWebView2PermissionRequestedEventHandler> PermissionRequested_;
  EventSource<ICoreWebView2ProcessFailedEventHandler> ProcessFailed_;
  EventSource<ICoreWebView2ContainsFullScreenElementChangedEventHandler>
      ContainsFullScreenElementChanged_;

  // Last: made after everything it reports to.
  const std::unique_ptr<EnginePage> page_;
};

// The stand-in's own live webview behind `webview`, or null.
WebView* own_webview(IUnknown* webview);

}  // namespace ardesia::stand_in
