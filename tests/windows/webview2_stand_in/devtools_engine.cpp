#include "devtools_engine.h"

#include <utility>

#include "devtools_bridge.h"
#include "platform/windows/wide_text.h"
#include "scripted_engine.h"

namespace ardesia::stand_in {
namespace {

using nlohmann::json;
using platform::utf8_from_wide;
using platform::wide_from_utf8;

// A page target is made and attached within a second; a loaded 2-core
// machine has taken several.
constexpr std::chrono::seconds kCallLimit{30};

std::wstring wide(const json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? wide_from_utf8(found->get<std::string>())
                                                     : std::wstring();
}

COREWEBVIEW2_WEB_RESOURCE_CONTEXT context_of(const std::string& type) {
  static const std::map<std::string, COREWEBVIEW2_WEB_RESOURCE_CONTEXT> kContexts{
      {"Document", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_DOCUMENT},
      {"Stylesheet", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_STYLESHEET},
      {"Image", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_IMAGE},
      {"Media", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_MEDIA},
      {"Font", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_FONT},
      {"Script", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_SCRIPT},
      {"XHR", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_XML_HTTP_REQUEST},
      {"Fetch", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_FETCH},
      {"TextTrack", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_TEXT_TRACK},
      {"EventSource", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_EVENT_SOURCE},
      {"WebSocket", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_WEBSOCKET},
      {"Manifest", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_MANIFEST},
      {"SignedExchange", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_SIGNED_EXCHANGE},
      {"Ping", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_PING},
      {"CSPViolationReport", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_CSP_VIOLATION_REPORT}};
  const auto found = kContexts.find(type);
  return found == kContexts.end() ? COREWEBVIEW2_WEB_RESOURCE_CONTEXT_OTHER : found->second;
}

COREWEBVIEW2_WEB_ERROR_STATUS status_of(const std::string& error) {
  if (error == "net::ERR_ABORTED") return COREWEBVIEW2_WEB_ERROR_STATUS_OPERATION_CANCELED;
  if (error == "net::ERR_CONNECTION_REFUSED") return COREWEBVIEW2_WEB_ERROR_STATUS_CANNOT_CONNECT;
  if (error == "net::ERR_NAME_NOT_RESOLVED") {
    return COREWEBVIEW2_WEB_ERROR_STATUS_HOST_NAME_NOT_RESOLVED;
  }
  if (error == "net::ERR_TIMED_OUT") return COREWEBVIEW2_WEB_ERROR_STATUS_TIMEOUT;
  if (error == "net::ERR_INTERNET_DISCONNECTED") return COREWEBVIEW2_WEB_ERROR_STATUS_DISCONNECTED;
  if (error.rfind("net::ERR_CERT_", 0) == 0) {
    return COREWEBVIEW2_WEB_ERROR_STATUS_CERTIFICATE_IS_INVALID;
  }
  return COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN;
}

// "Name: value" lines, as CreateWebResourceResponse takes them.
json header_list(const std::wstring& headers) {
  json list = json::array();
  const std::string text = utf8_from_wide(headers);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t colon = line.find(':');
    if (colon != std::string::npos && colon > 0) {
      const size_t value = line.find_first_not_of(' ', colon + 1);
      list.push_back({{"name", line.substr(0, colon)},
                      {"value", value == std::string::npos ? "" : line.substr(value)}});
    }
    start = end + 1;
  }
  return list;
}

void edit_record(int page, const std::function<void(PageRecord&)>& change) {
  ScriptedRegistry::instance().edit_page(page, change);
}

}  // namespace

DevToolsPage::DevToolsPage(DevToolsBrowser& browser, int browser_number, HWND parent,
                           PageEvents& events)
    : browser_(browser),
      number_(ScriptedRegistry::instance().add_page(browser_number, parent, this)),
      events_(events) {
  DevToolsConnection* connection = browser_.connection();
  if (connection == nullptr) return;
  // Made and attached before the webview exists, as the runtime has its
  // renderer before the controller completes.
  const auto created =
      connection->call("Target.createTarget", {{"url", "about:blank"}}, {}, kCallLimit);
  if (!created) return;
  const std::string target = created->value("targetId", "");
  const auto attached = connection->call("Target.attachToTarget",
                                         {{"targetId", target}, {"flatten", true}}, {}, kCallLimit);
  if (!attached) return;
  target_ = target;
  session_ = attached->value("sessionId", "");
  frames_[target_] = "about:blank";
  browser_.page_attached(this);
  send("Page.enable");
  send("Runtime.enable");
  send("Inspector.enable");
  send("Runtime.addBinding", {{"name", kMessageBinding}});
  send("Runtime.addBinding", {{"name", kFullScreenBinding}});
  send("Page.addScriptToEvaluateOnNewDocument", {{"source", kBridgeScript}});
  send("Fetch.enable", {{"patterns", json::array({{{"urlPattern", "*"}}})}});
  // A hidden headless tab would never have the focus its pages may ask for.
  send("Emulation.setFocusEmulationEnabled", {{"enabled", true}});
}

DevToolsPage::~DevToolsPage() {
  close();
  ScriptedRegistry::instance().page_gone(number_);
}

void DevToolsPage::send(const std::string& method, json params, DevToolsConnection::Answer answer) {
  DevToolsConnection* connection = browser_.connection();
  if (connection == nullptr || session_.empty()) {
    if (answer) answer(json(), json{{"message", "no browser"}});
    return;
  }
  connection->send(method, std::move(params), session_, std::move(answer));
}

void DevToolsPage::close() {
  if (!open_) return;
  open_ = false;
  edit_record(number_, [](PageRecord& page) { page.open = false; });
  if (DevToolsConnection* connection = browser_.connection(); connection && !target_.empty()) {
    connection->send("Target.closeTarget", {{"targetId", target_}});
  }
  browser_.page_gone(this);
  session_.clear();
}

void DevToolsPage::browser_gone() {
  session_.clear();
  if (open_) events_.process_failed(COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED);
}

bool DevToolsPage::play(const json& action) {
  if (!open_ || session_.empty() || !action.is_object()) return false;
  const std::string what = action.value("do", "");
  if (what == "script") {
    // As the page's own script run on a user's click.
    send("Runtime.evaluate", {{"expression", action.value("source", "")},
                              {"userGesture", true},
                              {"awaitPromise", false}});
  } else if (what == "crash") {
    send("Page.crash");
  } else {
    return false;
  }
  return true;
}

// The view: what a headless page can take of it.
void DevToolsPage::set_bounds(const RECT& bounds) {
  edit_record(number_, [&](PageRecord& page) { page.bounds = bounds; });
  const long width = bounds.right - bounds.left;
  const long height = bounds.bottom - bounds.top;
  if (width <= 0 || height <= 0) return;
  send("Emulation.setDeviceMetricsOverride",
       {{"width", width}, {"height", height}, {"deviceScaleFactor", 1}, {"mobile", false}});
}

void DevToolsPage::set_visible(bool visible) {
  edit_record(number_, [&](PageRecord& page) { page.visible = visible; });
}

void DevToolsPage::set_zoom(double zoom) {
  edit_record(number_, [&](PageRecord& page) { page.zoom = zoom; });
}

void DevToolsPage::set_background(COREWEBVIEW2_COLOR color) {
  edit_record(number_, [&](PageRecord& page) { page.background = color; });
  send("Emulation.setDefaultBackgroundColorOverride",
       {{"color", {{"r", color.R}, {"g", color.G}, {"b", color.B}, {"a", color.A / 255.0}}}});
}

void DevToolsPage::set_memory_level(COREWEBVIEW2_MEMORY_USAGE_TARGET_LEVEL level) {
  edit_record(number_, [&](PageRecord& page) { page.memory_level = level; });
}

void DevToolsPage::move_focus(COREWEBVIEW2_MOVE_FOCUS_REASON reason) {
  edit_record(number_, [&](PageRecord& page) { page.focus_moves.push_back(reason); });
}

void DevToolsPage::navigate(const std::wstring& uri) {
  ++api_navigations_;
  send("Page.navigate", {{"url", utf8_from_wide(browser_.schemes().to_browser(uri))}},
       [this](const json& result, const json&) {
         const std::string error = result.is_object() ? result.value("errorText", "") : "";
         if (error.empty() || error == "net::ERR_ABORTED" || !navigation_ ||
             !navigation_->allowed || navigation_->ended) {
           return;
         }
         // The runtime shows its error page under the address that failed.
         const std::wstring failed = navigation_->uri;
         frames_[target_] = utf8_from_wide(failed);
         edit_record(number_, [&](PageRecord& page) { page.source = failed; });
         events_.source_changed(failed);
         finish_navigation(false, status_of(error));
       });
}

void DevToolsPage::reload() {
  edit_record(number_, [](PageRecord& page) { ++page.reloads; });
  ++api_navigations_;
  send("Page.reload");
}

void DevToolsPage::on_event(const std::string& method, const json& params) {
  if (!open_) return;
  if (method == "Fetch.requestPaused") {
    request_paused(params);
  } else if (method == "Page.frameNavigated") {
    frame_navigated(params.value("frame", json::object()));
  } else if (method == "Page.navigatedWithinDocument") {
    if (params.value("frameId", "") == target_) {
      const std::wstring uri = browser_.schemes().to_shell(wide(params, "url"));
      frames_[target_] = utf8_from_wide(uri);
      edit_record(number_, [&](PageRecord& page) { page.source = uri; });
      events_.source_changed(uri);
    }
  } else if (method == "Page.frameDetached") {
    frames_.erase(params.value("frameId", ""));
  } else if (method == "Page.loadEventFired") {
    // The load of the document before may end after the next navigation began.
    if (navigation_ && navigation_->committed) {
      finish_navigation(true, COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN);
    }
  } else if (method == "Runtime.executionContextCreated") {
    const json context = params.value("context", json::object());
    const json aux = context.value("auxData", json::object());
    if (aux.value("isDefault", false)) contexts_[context.value("id", 0)] = aux.value("frameId", "");
  } else if (method == "Runtime.executionContextDestroyed") {
    contexts_.erase(params.value("executionContextId", 0));
  } else if (method == "Runtime.executionContextsCleared") {
    contexts_.clear();
  } else if (method == "Runtime.bindingCalled") {
    binding_called(params);
  } else if (method == "Page.windowOpen") {
    const EngineId id = ++last_id_;
    new_windows_[id] = browser_.schemes().to_shell(wide(params, "url"));
    events_.new_window_requested({id, new_windows_[id], params.value("userGesture", false)});
  } else if (method == "Inspector.targetCrashed") {
    events_.process_failed(COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED);
  }
}

// Every request of the page stops here: the main frame's documents become
// navigations the shell may cancel; then each request goes to the shell's
// filters, which serve it or let it through.
void DevToolsPage::request_paused(const json& params) {
  const std::string fetch = params.value("requestId", "");
  const json request = params.value("request", json::object());
  const std::wstring uri =
      browser_.schemes().to_shell(wide(request, "url") + wide(request, "urlFragment"));
  const std::wstring method = wide(request, "method");
  if (params.value("resourceType", "") == "Document" && params.value("frameId", "") == target_) {
    const bool redirected = params.contains("redirectedRequestId");
    if (navigation_ && navigation_->allowed && !navigation_->ended && !redirected) {
      // Another navigation took its place.
      finish_navigation(false, COREWEBVIEW2_WEB_ERROR_STATUS_OPERATION_CANCELED);
    }
    const EngineId id = redirected && navigation_ ? navigation_->id : ++last_id_;
    const bool by_shell = !redirected && api_navigations_ > 0;
    if (by_shell) --api_navigations_;
    navigation_ = PendingNavigation{id, uri, fetch, method, false, false, false};
    edit_record(number_, [&](PageRecord& page) {
      page.navigations.push_back({{"id", id},
                                  {"uri", utf8_from_wide(uri)},
                                  {"user_initiated", !by_shell},
                                  {"outcome", "asked"}});
    });
    events_.navigation_starting({id, uri, !by_shell, redirected});
    return;
  }
  const EngineId id = ++last_id_;
  requests_[id] = fetch;
  events_.resource_requested({id, uri, method, context_of(params.value("resourceType", ""))});
}

void DevToolsPage::decide_navigation(EngineId navigation, bool allowed) {
  if (!navigation_ || navigation_->id != navigation || navigation_->allowed) return;
  if (!allowed) {
    send("Fetch.failRequest",
         {{"requestId", navigation_->fetch_request}, {"errorReason", "Aborted"}});
    navigation_->ended = true;
    events_.navigation_completed(navigation, false,
                                 COREWEBVIEW2_WEB_ERROR_STATUS_OPERATION_CANCELED);
    return;
  }
  navigation_->allowed = true;
  const EngineId id = ++last_id_;
  requests_[id] = navigation_->fetch_request;
  events_.resource_requested(
      {id, navigation_->uri, navigation_->method, COREWEBVIEW2_WEB_RESOURCE_CONTEXT_DOCUMENT});
}

void DevToolsPage::respond(EngineId request, std::optional<ResourceResponse> response) {
  const auto found = requests_.find(request);
  if (found == requests_.end()) return;
  const std::string fetch = found->second;
  requests_.erase(found);
  if (!response) {
    send("Fetch.continueRequest", {{"requestId", fetch}});
    return;
  }
  json fulfil{{"requestId", fetch},
              {"responseCode", response->status},
              {"responseHeaders", header_list(response->headers)},
              {"body", base64(response->body)}};
  if (!response->reason.empty()) fulfil["responsePhrase"] = utf8_from_wide(response->reason);
  send("Fetch.fulfillRequest", std::move(fulfil));
}

void DevToolsPage::frame_navigated(const json& frame) {
  const std::string id = frame.value("id", "");
  const std::string address = utf8_from_wide(browser_.schemes().to_shell(
      wide_from_utf8(frame.value("url", "") + frame.value("urlFragment", ""))));
  frames_[id] = address;
  if (frame.contains("parentId")) return;
  // A document that could not be loaded commits as an error page, under the address asked for.
  const bool failed = frame.contains("unreachableUrl");
  const std::wstring uri =
      failed ? browser_.schemes().to_shell(wide(frame, "unreachableUrl")) : wide_from_utf8(address);
  edit_record(number_, [&](PageRecord& page) { page.source = uri; });
  events_.source_changed(uri);
  if (failed) {
    finish_navigation(false, COREWEBVIEW2_WEB_ERROR_STATUS_CANNOT_CONNECT);
  } else if (navigation_ && navigation_->allowed) {
    navigation_->committed = true;
  }
}

void DevToolsPage::finish_navigation(bool success, COREWEBVIEW2_WEB_ERROR_STATUS status) {
  if (!navigation_ || !navigation_->allowed || navigation_->ended) return;
  navigation_->ended = true;
  const EngineId id = navigation_->id;
  edit_record(number_, [&](PageRecord& page) {
    for (auto& asked : page.navigations) {
      if (asked.at("id") == id) asked["outcome"] = success ? "completed" : "failed";
    }
  });
  events_.navigation_completed(id, success, status);
}

// The runtime hands the shell the main document's messages; a sub-frame's
// go to its frame object, which the shell does not use, so they are dropped.
void DevToolsPage::binding_called(const json& params) {
  const auto context = contexts_.find(params.value("executionContextId", 0));
  if (context == contexts_.end() || context->second != target_) return;
  const std::string name = params.value("name", "");
  const std::string payload = params.value("payload", "");
  if (name == kMessageBinding) {
    if (!json::accept(payload)) return;
    events_.web_message(wide_from_utf8(frames_[target_]), wide_from_utf8(payload));
  } else if (name == kFullScreenBinding) {
    events_.full_screen_changed(payload == "true");
  }
}

void DevToolsPage::add_document_script(const std::wstring& id, const std::wstring& script) {
  edit_record(number_,
              [&](PageRecord& page) { page.scripts[utf8_from_wide(id)] = utf8_from_wide(script); });
  send("Page.addScriptToEvaluateOnNewDocument", {{"source", utf8_from_wide(script)}},
       [this, id](const json& result, const json&) {
         const std::string identifier = result.is_object() ? result.value("identifier", "") : "";
         if (removed_early_.erase(id) != 0) {
           send("Page.removeScriptToEvaluateOnNewDocument", {{"identifier", identifier}});
         } else {
           scripts_[id] = identifier;
         }
       });
}

void DevToolsPage::remove_document_script(const std::wstring& id) {
  edit_record(number_, [&](PageRecord& page) { page.scripts.erase(utf8_from_wide(id)); });
  const auto found = scripts_.find(id);
  if (found == scripts_.end()) {
    removed_early_.insert(id);  // its identifier is on its way
    return;
  }
  send("Page.removeScriptToEvaluateOnNewDocument", {{"identifier", found->second}});
  scripts_.erase(found);
}

// As the runtime: the result as JSON, null for undefined, for what JSON
// cannot hold and when the script threw.
void DevToolsPage::execute_script(const std::wstring& script, ScriptDone done) {
  edit_record(number_, [&](PageRecord& page) { page.executed.push_back(utf8_from_wide(script)); });
  send("Runtime.evaluate", {{"expression", utf8_from_wide(script)}, {"returnByValue", true}},
       [done](const json& result, const json& error) {
         if (!error.is_null()) {
           done(E_FAIL, L"null");
           return;
         }
         const json value = result.value("result", json::object());
         if (result.contains("exceptionDetails") || !value.contains("value")) {
           done(S_OK, L"null");
           return;
         }
         done(S_OK,
              wide_from_utf8(value["value"].dump(-1, ' ', false, json::error_handler_t::replace)));
       });
}

// The message is JSON the webview checked, so it stands as a script literal.
void DevToolsPage::post_message(const std::wstring& json_text) {
  const std::string message = utf8_from_wide(json_text);
  edit_record(number_, [&](PageRecord& page) { page.posted.push_back(json::parse(message)); });
  send("Runtime.evaluate",
       {{"expression", std::string("globalThis.chrome?.webview?.[Symbol.for('") + kDispatchKey +
                           "')]?.(" + message + ")"}});
}

// Chromium has opened the window by the time it says so: a window the shell
// took (into a webview of its own, or handled) is closed again.
void DevToolsPage::decide_new_window(EngineId request, EnginePage* into, bool handled) {
  const auto found = new_windows_.find(request);
  if (found == new_windows_.end()) return;
  const std::wstring uri = found->second;
  new_windows_.erase(found);
  const int into_page = ScriptedRegistry::instance().number_of(into);
  edit_record(number_, [&](PageRecord& page) {
    page.new_windows.push_back({{"id", request},
                                {"uri", utf8_from_wide(uri)},
                                {"outcome", into != nullptr ? "into_webview"
                                            : handled       ? "handled"
                                                            : "engine_window"},
                                {"into_page", into_page}});
  });
  popup_decisions_.push_back(into != nullptr || handled);
  close_popups_decided();
  if (into != nullptr) into->navigate(uri);
}

void DevToolsPage::popup_opened(const std::string& target) {
  popups_.push_back(target);
  close_popups_decided();
}

void DevToolsPage::close_popups_decided() {
  DevToolsConnection* connection = browser_.connection();
  while (!popup_decisions_.empty() && !popups_.empty()) {
    if (popup_decisions_.front() && connection != nullptr) {
      connection->send("Target.closeTarget", {{"targetId", popups_.front()}});
    }
    popup_decisions_.pop_front();
    popups_.pop_front();
  }
}

void DevToolsPage::download_began(const json& params) {
  const EngineId id = ++last_id_;
  downloads_[id] = Download{params.value("guid", ""), false, false, {}};
  edit_record(number_, [&](PageRecord& page) {
    page.downloads.push_back({{"id", id}, {"uri", params.value("url", "")}, {"outcome", "asked"}});
  });
  events_.download_starting({id, browser_.schemes().to_shell(wide(params, "url")),
                             L"application/octet-stream", L"", wide(params, "suggestedFilename"),
                             0});
}

void DevToolsPage::decide_download(EngineId request, const DownloadDecision& decision) {
  const auto found = downloads_.find(request);
  if (found == downloads_.end()) return;
  if (decision.cancel) {
    if (DevToolsConnection* connection = browser_.connection()) {
      connection->send("Browser.cancelDownload", {{"guid", found->second.guid}});
    }
    downloads_.erase(found);
    return;
  }
  found->second.decided = true;
  if (auto early = std::exchange(found->second.early_progress, std::nullopt)) {
    download_progressed(*early);
  }
}

void DevToolsPage::download_progressed(const json& params) {
  const std::string guid = params.value("guid", "");
  for (auto entry = downloads_.begin(); entry != downloads_.end(); ++entry) {
    Download& download = entry->second;
    if (download.guid != guid) continue;
    if (!download.decided) {
      download.early_progress = params;  // the latest is all the shell will need
      return;
    }
    const std::string state = params.value("state", "inProgress");
    const auto received = params.value("receivedBytes", INT64{0});
    const EngineId id = entry->first;
    if (state != "inProgress") downloads_.erase(entry);
    if (state == "completed") {
      events_.download_changed(id, received, COREWEBVIEW2_DOWNLOAD_STATE_COMPLETED,
                               COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON_NONE);
    } else if (state == "canceled") {
      events_.download_changed(id, received, COREWEBVIEW2_DOWNLOAD_STATE_INTERRUPTED,
                               COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON_USER_CANCELED);
    } else {
      events_.download_changed(id, received, COREWEBVIEW2_DOWNLOAD_STATE_IN_PROGRESS,
                               COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON_NONE);
    }
    return;
  }
}

void DevToolsPage::cancel_download(EngineId download) {
  const auto found = downloads_.find(download);
  if (found == downloads_.end()) return;
  if (DevToolsConnection* connection = browser_.connection()) {
    connection->send("Browser.cancelDownload", {{"guid", found->second.guid}});
  }
}

// Chromium asks no one over DevTools before it grants or refuses: no
// permission request is ever raised, so there is nothing to answer.
void DevToolsPage::decide_permission(EngineId, COREWEBVIEW2_PERMISSION_STATE) {}

// Chromium loads no scheme of its own making: in this engine an address of a
// registered scheme, "name://host/path", is "https://host.name.invalid/path"
// inside the browser (a name that never resolves; the shell serves it from
// memory before any lookup), and is told to the shell in its own form again.
std::wstring SchemeMap::to_browser(const std::wstring& uri) const {
  for (const std::wstring& name : names_) {
    const std::wstring prefix = name + L"://";
    if (uri.rfind(prefix, 0) != 0) continue;
    const size_t path = uri.find_first_of(L"/?#", prefix.size());
    const std::wstring host = uri.substr(prefix.size(), path - prefix.size());
    return L"https://" + host + L"." + name + L".invalid" +
           (path == std::wstring::npos ? L"/" : uri.substr(path));
  }
  return uri;
}

std::wstring SchemeMap::to_shell(const std::wstring& uri) const {
  const std::wstring https = L"https://";
  if (uri.rfind(https, 0) != 0) return uri;
  const size_t path = uri.find_first_of(L"/?#", https.size());
  const std::wstring host = uri.substr(https.size(), path - https.size());
  for (const std::wstring& name : names_) {
    const std::wstring suffix = L"." + name + L".invalid";
    if (host.size() <= suffix.size() || !host.ends_with(suffix)) continue;
    return name + L"://" + host.substr(0, host.size() - suffix.size()) +
           (path == std::wstring::npos ? L"" : uri.substr(path));
  }
  return uri;
}

DevToolsBrowser::DevToolsBrowser(int number, const BrowserOptions& options, std::string chromium,
                                 std::string extra_arguments)
    : number_(number),
      schemes_(options.schemes),
      chromium_(std::move(chromium)),
      extra_arguments_(std::move(extra_arguments)),
      queue_(UiQueue::make_for_this_thread()) {
  start();
}

// The browser is let end before its folder goes, as far as a bound allows.
DevToolsBrowser::~DevToolsBrowser() {
  if (!running_) return;
  running_->connection->send("Browser.close");
  running_->connection->wait_closed(std::chrono::seconds(10));
}

bool DevToolsBrowser::start() {
  if (queue_ == nullptr) return false;
  auto process = std::make_unique<ChromiumProcess>(chromium_, extra_arguments_);
  if (!process->endpoint()) return false;
  auto socket =
      WebSocketClient::connect(process->endpoint()->port, process->endpoint()->browser_path);
  if (!socket) return false;
  auto running = std::make_unique<Running>();
  running->connection = std::make_unique<DevToolsConnection>(
      std::move(socket), queue_,
      [this](const std::string& method, const json& params, const std::string& session) {
        on_event(method, params, session);
      },
      [this] { closed(); });
  // Popups are found by their opener; downloads are the browser's to report.
  running->connection->send("Target.setDiscoverTargets", {{"discover", true}});
  running->connection->send("Browser.setDownloadBehavior",
                            {{"behavior", "allowAndName"},
                             {"downloadPath", process->download_folder()},
                             {"eventsEnabled", true}});
  running->process = std::move(process);
  running_ = std::move(running);
  return true;
}

std::unique_ptr<EnginePage> DevToolsBrowser::open_page(HWND parent, PageEvents& events) {
  if (!running_) start();
  return std::make_unique<DevToolsPage>(*this, number_, parent, events);
}

void DevToolsBrowser::end(std::function<void()> exited) {
  if (!running_) {
    exited();
    return;
  }
  exited_ = std::move(exited);
  running_->connection->send("Browser.close");
}

void DevToolsBrowser::on_event(const std::string& method, const json& params,
                               const std::string& session) {
  if (!session.empty()) {
    for (DevToolsPage* page : pages_) {
      if (page->session() == session) {
        page->on_event(method, params);
        return;
      }
    }
    return;
  }
  if (method == "Target.targetCreated") {
    const json info = params.value("targetInfo", json::object());
    // A window opened without an opener still names the frame that opened it.
    const std::string opener = info.value("openerId", "");
    const std::string opener_frame = info.value("openerFrameId", "");
    if (info.value("type", "") != "page" || (opener.empty() && opener_frame.empty())) return;
    for (DevToolsPage* page : pages_) {
      if ((!opener.empty() && page->target() == opener) ||
          (!opener_frame.empty() && page->has_frame(opener_frame))) {
        page->popup_opened(info.value("targetId", ""));
        return;
      }
    }
  } else if (method == "Browser.downloadWillBegin") {
    const std::string frame = params.value("frameId", "");
    for (DevToolsPage* page : pages_) {
      if (page->has_frame(frame)) {
        page->download_began(params);
        return;
      }
    }
  } else if (method == "Browser.downloadProgress") {
    for (DevToolsPage* page : std::set<DevToolsPage*>(pages_)) page->download_progressed(params);
  }
}

// The browser process is gone: ended by the environment, or on its own.
void DevToolsBrowser::closed() {
  running_.reset();
  if (auto exited = std::exchange(exited_, nullptr)) {
    exited();
    return;
  }
  for (DevToolsPage* page : std::set<DevToolsPage*>(pages_)) page->browser_gone();
}

}  // namespace ardesia::stand_in
