#pragma once

// The engine behind the stand-in's COM objects. The objects (environment,
// controller, webview and the event arguments) keep the WebView2 contract:
// tokens, deferrals, asynchronous delivery on the UI thread, what a closed
// webview answers. What a WebView2 call asks of the browser, and what the
// browser reports back, crosses only these interfaces, so they are the one
// place where WebView2 calls become engine actions. start_browser
// (engine_factory.cpp) picks the engine: the scripted one the tests play
// (scripted_engine.h), or one over the DevTools protocol of a real headless
// Chromium (devtools_engine.h), which maps each row so:
//
//   EngineBrowser::open_page        Target.createTarget + Target.attachToTarget
//   navigate / reload               Page.navigate / Page.reload
//   navigation_starting, decide_... Fetch.requestPaused (Document) failed or continued
//   source_changed, ..._completed   Page.frameNavigated, Page.loadEventFired
//   add/remove_document_script      Page.addScriptToEvaluateOnNewDocument / remove...
//   execute_script                  Runtime.evaluate (returnByValue)
//   post_message                    Runtime.evaluate dispatching a message event
//   web_message                     Runtime.bindingCalled of a chrome.webview binding
//   resource_requested, respond     Fetch.requestPaused, Fetch.fulfillRequest/continueRequest
//   new_window_requested            Page.windowOpen / Target.targetCreated with an opener
//   download_starting               Browser.downloadWillBegin (Browser.setDownloadBehavior)
//   download_changed, cancel_...    Browser.downloadProgress, Browser.cancelDownload
//   permission_requested            Browser.grantPermissions / resetPermissions
//   process_failed                  Inspector.targetCrashed, Target.detachedFromTarget
//   full_screen_changed             a fullscreenchange listener over the binding
//   EngineBrowser::end, its exited  Browser.close, then the browser process's exit
//
// Threading: the engine is called on the UI thread and calls PageEvents on
// the UI thread, also from inside a call it is serving: the webview raises
// the WebView2 events later, from its queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk.h"

namespace ardesia::stand_in {

// A scheme registered in the environment options (ICoreWebView2EnvironmentOptions4).
struct CustomScheme {
  std::wstring name;
  bool treat_as_secure = false;
  std::vector<std::wstring> allowed_origins;
  bool has_authority_component = false;
};

// What the environment was created with.
struct BrowserOptions {
  std::wstring browser_folder;
  std::wstring user_data_folder;
  std::wstring arguments;
  std::wstring language;
  std::vector<CustomScheme> schemes;
};

// Every request, navigation and prompt carries a number the engine gave it,
// by which the webview answers it.
using EngineId = std::uint64_t;

struct Navigation {
  EngineId id = 0;
  std::wstring uri;
  bool user_initiated = false;
  bool redirected = false;
};

struct ResourceRequest {
  EngineId id = 0;
  std::wstring uri;
  std::wstring method;
  COREWEBVIEW2_WEB_RESOURCE_CONTEXT context = COREWEBVIEW2_WEB_RESOURCE_CONTEXT_DOCUMENT;
};

// A response the shell made (CreateWebResourceResponse), its body read whole.
struct ResourceResponse {
  int status = 200;
  std::wstring reason;
  std::wstring headers;
  std::string body;
};

struct NewWindowRequest {
  EngineId id = 0;
  std::wstring uri;
  bool user_initiated = false;
};

struct DownloadRequest {
  EngineId id = 0;
  std::wstring uri;
  std::wstring mime_type;
  std::wstring content_disposition;
  std::wstring result_path;
  INT64 total_bytes = 0;
};

struct DownloadDecision {
  bool cancel = false;
  bool handled = false;
  std::wstring result_path;
};

struct PermissionRequest {
  EngineId id = 0;
  std::wstring uri;
  COREWEBVIEW2_PERMISSION_KIND kind = COREWEBVIEW2_PERMISSION_KIND_UNKNOWN_PERMISSION;
  bool user_initiated = false;
};

// What a page reports to its webview.
class PageEvents {
 public:
  // Answered with EnginePage::decide_navigation.
  virtual void navigation_starting(const Navigation& navigation) = 0;
  virtual void source_changed(const std::wstring& uri) = 0;
  virtual void navigation_completed(EngineId navigation, bool success,
                                    COREWEBVIEW2_WEB_ERROR_STATUS status) = 0;
  // A message of chrome.webview.postMessage, as JSON, from the document at `source`.
  virtual void web_message(const std::wstring& source, const std::wstring& json) = 0;
  // Answered with EnginePage::respond.
  virtual void resource_requested(const ResourceRequest& request) = 0;
  // Answered with EnginePage::decide_new_window.
  virtual void new_window_requested(const NewWindowRequest& request) = 0;
  // Answered with EnginePage::decide_download.
  virtual void download_starting(const DownloadRequest& request) = 0;
  // How far a download that was let go on has got.
  virtual void download_changed(EngineId download, INT64 bytes_received,
                                COREWEBVIEW2_DOWNLOAD_STATE state,
                                COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON reason) = 0;
  // Answered with EnginePage::decide_permission.
  virtual void permission_requested(const PermissionRequest& request) = 0;
  virtual void process_failed(COREWEBVIEW2_PROCESS_FAILED_KIND kind) = 0;
  virtual void full_screen_changed(bool full_screen) = 0;

 protected:
  ~PageEvents() = default;
};

// One page of the engine: what a webview and its controller ask of it.
class EnginePage {
 public:
  virtual ~EnginePage() = default;

  // Does what a page does on its own when a test says so (the actions are in
  // stand_in_control.h); false for an action it does not know.
  virtual bool play(const nlohmann::json& action) = 0;

  // The view.
  virtual void set_bounds(const RECT& bounds) = 0;
  virtual void set_visible(bool visible) = 0;
  virtual void set_zoom(double zoom) = 0;
  virtual void set_background(COREWEBVIEW2_COLOR color) = 0;
  virtual void set_memory_level(COREWEBVIEW2_MEMORY_USAGE_TARGET_LEVEL level) = 0;
  virtual void move_focus(COREWEBVIEW2_MOVE_FOCUS_REASON reason) = 0;

  // The document.
  virtual void navigate(const std::wstring& uri) = 0;
  virtual void reload() = 0;
  virtual void decide_navigation(EngineId navigation, bool allowed) = 0;
  virtual void add_document_script(const std::wstring& id, const std::wstring& script) = 0;
  virtual void remove_document_script(const std::wstring& id) = 0;
  // `done` gets the result as JSON, on the UI thread, maybe before this returns.
  using ScriptDone = std::function<void(HRESULT, const std::wstring&)>;
  virtual void execute_script(const std::wstring& script, ScriptDone done) = 0;
  virtual void post_message(const std::wstring& json) = 0;

  // The answers to what the page reported. A request nobody served
  // (nullopt) goes to the network as the engine would load it.
  virtual void respond(EngineId request, std::optional<ResourceResponse> response) = 0;
  // `into`: the page of the webview the shell gave for it, or null; neither
  // that nor `handled`: the engine opens a window of its own.
  virtual void decide_new_window(EngineId request, EnginePage* into, bool handled) = 0;
  virtual void decide_download(EngineId request, const DownloadDecision& decision) = 0;
  virtual void decide_permission(EngineId request, COREWEBVIEW2_PERMISSION_STATE state) = 0;
  virtual void cancel_download(EngineId download) = 0;

  // The webview is closed: no event after this.
  virtual void close() = 0;
};

// One browser of the engine: what an environment asks of it.
class EngineBrowser {
 public:
  virtual ~EngineBrowser() = default;
  // A page for a new webview hosted in `parent`, reporting to `events`
  // (which outlives it).
  virtual std::unique_ptr<EnginePage> open_page(HWND parent, PageEvents& events) = 0;
  // Every page is closed: the browser process ends, and `exited` is called
  // on the UI thread once it has (maybe before this returns). A page opened
  // later starts it again.
  virtual void end(std::function<void()> exited) = 0;
};

// The engine of an environment.
std::unique_ptr<EngineBrowser> start_browser(BrowserOptions options);

// The version the engine says it is (GetAvailableCoreWebView2BrowserVersionString).
std::wstring browser_version();

}  // namespace ardesia::stand_in
