#include "scripted_engine.h"

#include <nlohmann/json.hpp>

#include "platform/windows/wide_text.h"

namespace ardesia::stand_in {
namespace {

using nlohmann::json;
using platform::utf8_from_wide;
using platform::wide_from_utf8;

json strings_json(const std::vector<std::wstring>& texts) {
  json list = json::array();
  for (const auto& text : texts) list.push_back(utf8_from_wide(text));
  return list;
}

json browser_json(const BrowserRecord& browser) {
  json schemes = json::array();
  for (const auto& scheme : browser.options.schemes) {
    schemes.push_back({{"name", utf8_from_wide(scheme.name)},
                       {"treat_as_secure", scheme.treat_as_secure},
                       {"allowed_origins", strings_json(scheme.allowed_origins)},
                       {"has_authority_component", scheme.has_authority_component}});
  }
  return {{"id", browser.id},
          {"browser_folder", utf8_from_wide(browser.options.browser_folder)},
          {"user_data_folder", utf8_from_wide(browser.options.user_data_folder)},
          {"arguments", utf8_from_wide(browser.options.arguments)},
          {"language", utf8_from_wide(browser.options.language)},
          {"schemes", schemes}};
}

json page_json(const PageRecord& page) {
  const auto& [left, top, right, bottom] = page.bounds;
  const auto& color = page.background;
  return {{"id", page.id},
          {"browser", page.browser},
          {"parent_window", reinterpret_cast<std::uintptr_t>(page.parent)},
          {"open", page.open},
          {"bounds", {left, top, right, bottom}},
          {"visible", page.visible},
          {"zoom", page.zoom},
          {"background", {color.A, color.R, color.G, color.B}},
          {"memory_level", page.memory_level},
          {"focus_moves", page.focus_moves},
          {"source", utf8_from_wide(page.source)},
          {"reloads", page.reloads},
          {"navigations", page.navigations},
          {"documents", page.documents},
          {"scripts", page.scripts},
          {"executed", page.executed},
          {"posted", page.posted},
          {"requests", page.requests},
          {"new_windows", page.new_windows},
          {"downloads", page.downloads},
          {"permissions", page.permissions}};
}

// The entry numbered `id` of a record's list.
json& entry_of(json& list, EngineId id) {
  for (auto& item : list) {
    if (item.at("id") == id) return item;
  }
  list.push_back({{"id", id}});
  return list.back();
}

std::wstring wide(const json& action, const char* key, const char* otherwise = "") {
  return wide_from_utf8(action.value(key, std::string(otherwise)));
}

}  // namespace

ScriptedRegistry& ScriptedRegistry::instance() {
  static ScriptedRegistry registry;
  return registry;
}

int ScriptedRegistry::add_browser(BrowserOptions options) {
  const std::lock_guard lock(mutex_);
  const int id = ++last_browser_;
  browsers_[id] = BrowserRecord{id, std::move(options)};
  return id;
}

int ScriptedRegistry::add_page(int browser, HWND parent, EnginePage* page) {
  const std::lock_guard lock(mutex_);
  const int id = ++last_page_;
  PageEntry& entry = pages_[id];
  entry.record.id = id;
  entry.record.browser = browser;
  entry.record.parent = parent;
  entry.page = page;
  return id;
}

void ScriptedRegistry::page_gone(int id) {
  const std::lock_guard lock(mutex_);
  pages_[id].page = nullptr;
}

int ScriptedRegistry::number_of(const EnginePage* page) const {
  const std::lock_guard lock(mutex_);
  for (const auto& [id, entry] : pages_) {
    if (entry.page != nullptr && entry.page == page) return id;
  }
  return 0;
}

EnginePage* ScriptedRegistry::page(int id) const {
  const std::lock_guard lock(mutex_);
  const auto found = pages_.find(id);
  return found == pages_.end() ? nullptr : found->second.page;
}

void ScriptedRegistry::edit_page(int id, const std::function<void(PageRecord&)>& edit) {
  const std::lock_guard lock(mutex_);
  edit(pages_[id].record);
}

std::string ScriptedRegistry::snapshot() const {
  const std::lock_guard lock(mutex_);
  json browsers = json::array();
  for (const auto& [id, browser] : browsers_) browsers.push_back(browser_json(browser));
  json pages = json::array();
  for (const auto& [id, entry] : pages_) pages.push_back(page_json(entry.record));
  // Bodies are bytes: what is no UTF-8 shows as U+FFFD.
  return json{{"browsers", browsers}, {"pages", pages}}.dump(-1, ' ', false,
                                                             json::error_handler_t::replace);
}

ScriptedPage::ScriptedPage(int browser, HWND parent, PageEvents& events)
    : id_(ScriptedRegistry::instance().add_page(browser, parent, this)), events_(events) {}

ScriptedPage::~ScriptedPage() { ScriptedRegistry::instance().page_gone(id_); }

void ScriptedPage::edit(const std::function<void(PageRecord&)>& change) {
  ScriptedRegistry::instance().edit_page(id_, change);
}

void ScriptedPage::set_bounds(const RECT& bounds) {
  edit([&](PageRecord& page) { page.bounds = bounds; });
}

void ScriptedPage::set_visible(bool visible) {
  edit([&](PageRecord& page) { page.visible = visible; });
}

void ScriptedPage::set_zoom(double zoom) {
  edit([&](PageRecord& page) { page.zoom = zoom; });
}

void ScriptedPage::set_background(COREWEBVIEW2_COLOR color) {
  edit([&](PageRecord& page) { page.background = color; });
}

void ScriptedPage::set_memory_level(COREWEBVIEW2_MEMORY_USAGE_TARGET_LEVEL level) {
  edit([&](PageRecord& page) { page.memory_level = level; });
}

void ScriptedPage::move_focus(COREWEBVIEW2_MOVE_FOCUS_REASON reason) {
  edit([&](PageRecord& page) { page.focus_moves.push_back(reason); });
}

void ScriptedPage::close() {
  open_ = false;
  edit([](PageRecord& page) { page.open = false; });
}

bool ScriptedPage::play(const json& action) {
  if (!open_ || !action.is_object()) return false;
  const std::string what = action.value("do", "");
  if (what == "navigate") {
    start_navigation(wide(action, "uri"), true);
  } else if (what == "message") {
    events_.web_message(wide(action, "source"), wide(action, "json"));
  } else if (what == "request") {
    request(wide(action, "uri"), wide(action, "method", "GET"),
            action.value("context", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_DOCUMENT));
  } else if (what == "new_window") {
    const EngineId id = ++last_id_;
    const NewWindowRequest asked{id, wide(action, "uri"), action.value("user_initiated", true)};
    edit([&](PageRecord& page) {
      page.new_windows.push_back(
          {{"id", id}, {"uri", utf8_from_wide(asked.uri)}, {"outcome", "asked"}});
    });
    events_.new_window_requested(asked);
  } else if (what == "download") {
    const EngineId id = ++last_id_;
    const DownloadRequest asked{id,
                                wide(action, "uri"),
                                wide(action, "mime_type", "application/octet-stream"),
                                wide(action, "content_disposition"),
                                wide(action, "result_path"),
                                action.value("total_bytes", INT64{0})};
    edit([&](PageRecord& page) {
      page.downloads.push_back(
          {{"id", id}, {"uri", utf8_from_wide(asked.uri)}, {"outcome", "asked"}});
    });
    events_.download_starting(asked);
  } else if (what == "download_progress") {
    const EngineId id = action.value("download", EngineId{0});
    const INT64 received = action.value("bytes_received", INT64{0});
    const auto state = action.value("state", COREWEBVIEW2_DOWNLOAD_STATE_IN_PROGRESS);
    edit([&](PageRecord& page) {
      json& download = entry_of(page.downloads, id);
      download["bytes_received"] = received;
      download["state"] = state;
    });
    events_.download_changed(
        id, received, state,
        action.value("interrupt_reason", COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON_NONE));
  } else if (what == "permission") {
    const EngineId id = ++last_id_;
    const PermissionRequest asked{
        id, wide(action, "uri"),
        action.value("kind", COREWEBVIEW2_PERMISSION_KIND_UNKNOWN_PERMISSION),
        action.value("user_initiated", true)};
    edit([&](PageRecord& page) {
      page.permissions.push_back({{"id", id},
                                  {"uri", utf8_from_wide(asked.uri)},
                                  {"kind", asked.kind},
                                  {"outcome", "asked"}});
    });
    events_.permission_requested(asked);
  } else if (what == "process_failed") {
    events_.process_failed(
        action.value("kind", COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED));
  } else if (what == "full_screen") {
    events_.full_screen_changed(action.value("on", true));
  } else {
    return false;
  }
  return true;
}

void ScriptedPage::navigate(const std::wstring& uri) { start_navigation(uri, false); }

void ScriptedPage::start_navigation(const std::wstring& uri, bool user_initiated) {
  const EngineId id = ++last_id_;
  navigations_[id] = uri;
  edit([&](PageRecord& page) {
    page.navigations.push_back({{"id", id},
                                {"uri", utf8_from_wide(uri)},
                                {"user_initiated", user_initiated},
                                {"outcome", "asked"}});
  });
  events_.navigation_starting({id, uri, user_initiated, false});
}

void ScriptedPage::reload() {
  std::wstring source;
  edit([&](PageRecord& page) {
    ++page.reloads;
    source = page.source;
  });
  start_navigation(source, false);
}

void ScriptedPage::decide_navigation(EngineId navigation, bool allowed) {
  const auto found = navigations_.find(navigation);
  if (found == navigations_.end()) return;
  const std::wstring uri = found->second;
  edit([&](PageRecord& page) {
    entry_of(page.navigations, navigation)["outcome"] = allowed ? "allowed" : "cancelled";
  });
  if (!allowed) {
    navigations_.erase(found);
    events_.navigation_completed(navigation, false,
                                 COREWEBVIEW2_WEB_ERROR_STATUS_OPERATION_CANCELED);
    return;
  }
  document_requests_[request(uri, L"GET", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_DOCUMENT)] = navigation;
}

EngineId ScriptedPage::request(const std::wstring& uri, const std::wstring& method,
                               COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) {
  const EngineId id = ++last_id_;
  edit([&](PageRecord& page) {
    page.requests.push_back({{"id", id},
                             {"uri", utf8_from_wide(uri)},
                             {"method", utf8_from_wide(method)},
                             {"context", context},
                             {"outcome", "asked"}});
  });
  events_.resource_requested({id, uri, method, context});
  return id;
}

void ScriptedPage::respond(EngineId request, std::optional<ResourceResponse> response) {
  edit([&](PageRecord& page) {
    json& asked = entry_of(page.requests, request);
    if (!response) {
      asked["outcome"] = "network";
      return;
    }
    asked["outcome"] = "served";
    asked["status"] = response->status;
    asked["reason"] = utf8_from_wide(response->reason);
    asked["headers"] = utf8_from_wide(response->headers);
    asked["body"] = response->body;
  });
  const auto document = document_requests_.find(request);
  if (document == document_requests_.end()) return;
  const EngineId navigation = document->second;
  document_requests_.erase(document);
  const std::wstring uri = navigations_[navigation];
  navigations_.erase(navigation);
  edit([&](PageRecord& page) {
    page.source = uri;
    json scripts = json::array();
    for (const auto& [id, script] : document_scripts_) scripts.push_back(utf8_from_wide(script));
    page.documents.push_back({{"uri", utf8_from_wide(uri)}, {"scripts", scripts}});
    entry_of(page.navigations, navigation)["outcome"] = "completed";
  });
  events_.source_changed(uri);
  events_.navigation_completed(navigation, true, COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN);
}

void ScriptedPage::add_document_script(const std::wstring& id, const std::wstring& script) {
  document_scripts_.emplace_back(id, script);
  edit([&](PageRecord& page) { page.scripts[utf8_from_wide(id)] = utf8_from_wide(script); });
}

void ScriptedPage::remove_document_script(const std::wstring& id) {
  std::erase_if(document_scripts_, [&](const auto& added) { return added.first == id; });
  edit([&](PageRecord& page) { page.scripts.erase(utf8_from_wide(id)); });
}

// Scripts only get written down; each answers null.
void ScriptedPage::execute_script(const std::wstring& script, ScriptDone done) {
  edit([&](PageRecord& page) { page.executed.push_back(utf8_from_wide(script)); });
  done(S_OK, L"null");
}

void ScriptedPage::post_message(const std::wstring& json_text) {
  edit([&](PageRecord& page) { page.posted.push_back(json::parse(utf8_from_wide(json_text))); });
}

void ScriptedPage::decide_new_window(EngineId request, EnginePage* into, bool handled) {
  const int into_page = ScriptedRegistry::instance().number_of(into);
  std::wstring uri;
  edit([&](PageRecord& page) {
    json& asked = entry_of(page.new_windows, request);
    uri = wide_from_utf8(asked.value("uri", ""));
    asked["outcome"] = into != nullptr ? "into_webview" : handled ? "handled" : "engine_window";
    asked["into_page"] = into_page;
  });
  if (into != nullptr) into->navigate(uri);
}

void ScriptedPage::decide_download(EngineId request, const DownloadDecision& decision) {
  edit([&](PageRecord& page) {
    json& asked = entry_of(page.downloads, request);
    asked["outcome"] = decision.cancel ? "cancelled" : "downloading";
    asked["handled"] = decision.handled;
    asked["result_path"] = utf8_from_wide(decision.result_path);
  });
}

void ScriptedPage::cancel_download(EngineId download) {
  INT64 received = 0;
  edit([&](PageRecord& page) {
    json& cancelled = entry_of(page.downloads, download);
    cancelled["outcome"] = "cancelled_by_shell";
    received = cancelled.value("bytes_received", INT64{0});
  });
  events_.download_changed(download, received, COREWEBVIEW2_DOWNLOAD_STATE_INTERRUPTED,
                           COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON_USER_CANCELED);
}

void ScriptedPage::decide_permission(EngineId request, COREWEBVIEW2_PERMISSION_STATE state) {
  edit([&](PageRecord& page) {
    json& asked = entry_of(page.permissions, request);
    asked["outcome"] = "answered";
    asked["state"] = state;
  });
}

ScriptedBrowser::ScriptedBrowser(BrowserOptions options)
    : id_(ScriptedRegistry::instance().add_browser(std::move(options))) {}

std::unique_ptr<EnginePage> ScriptedBrowser::open_page(HWND parent, PageEvents& events) {
  return std::make_unique<ScriptedPage>(id_, parent, events);
}

}  // namespace ardesia::stand_in
