#pragma once

// The engine the tests play. What the shell asks of it is written down (a
// PageRecord per page, a BrowserRecord per browser); what a page would do
// on its own (a click, a message, a request, a crash) happens when a test
// says so (ScriptedPage::play, through the control functions). Browsers and
// pages are numbered in the process, so the tests can name them.

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine.h"

namespace ardesia::stand_in {

struct BrowserRecord {
  int id = 0;
  BrowserOptions options;
};

// What one page was asked and what became of it, as JSON lists the tests
// read (the layout is in stand_in_control.h).
struct PageRecord {
  int id = 0;
  int browser = 0;
  HWND parent = nullptr;
  bool open = true;
  RECT bounds{};
  bool visible = true;
  double zoom = 1.0;
  COREWEBVIEW2_COLOR background{255, 255, 255, 255};
  COREWEBVIEW2_MEMORY_USAGE_TARGET_LEVEL memory_level =
      COREWEBVIEW2_MEMORY_USAGE_TARGET_LEVEL_NORMAL;
  std::vector<COREWEBVIEW2_MOVE_FOCUS_REASON> focus_moves;
  std::wstring source = L"about:blank";
  int reloads = 0;
  nlohmann::json navigations = nlohmann::json::array();
  nlohmann::json documents = nlohmann::json::array();
  nlohmann::json scripts = nlohmann::json::object();
  nlohmann::json executed = nlohmann::json::array();
  nlohmann::json posted = nlohmann::json::array();
  nlohmann::json requests = nlohmann::json::array();
  nlohmann::json new_windows = nlohmann::json::array();
  nlohmann::json downloads = nlohmann::json::array();
  nlohmann::json permissions = nlohmann::json::array();
};

class ScriptedPage;

// Every scripted browser and page of the process with its record. Records
// stay after their page or browser is gone, so what the shell did can be read
// after it closed them.
class ScriptedRegistry {
 public:
  static ScriptedRegistry& instance();

  int add_browser(BrowserOptions options);
  int add_page(int browser, HWND parent, EnginePage* page);
  void page_gone(int id);
  // The number of a live page (0 for none of the scripted engine's).
  int number_of(const EnginePage* page) const;
  // The live page numbered `id`, or null.
  EnginePage* page(int id) const;
  void edit_page(int id, const std::function<void(PageRecord&)>& edit);

  // Everything written down, as JSON (the layout is in stand_in_control.h).
  std::string snapshot() const;

 private:
  struct PageEntry {
    PageRecord record;
    EnginePage* page = nullptr;
  };

  mutable std::mutex mutex_;
  std::map<int, BrowserRecord> browsers_;
  std::map<int, PageEntry> pages_;
  int last_browser_ = 0;
  int last_page_ = 0;
};

class ScriptedPage final : public EnginePage {
 public:
  ScriptedPage(int browser, HWND parent, PageEvents& events);
  ~ScriptedPage() override;
  int id() const { return id_; }

  bool play(const nlohmann::json& action) override;

  void set_bounds(const RECT& bounds) override;
  void set_visible(bool visible) override;
  void set_zoom(double zoom) override;
  void set_background(COREWEBVIEW2_COLOR color) override;
  void set_memory_level(COREWEBVIEW2_MEMORY_USAGE_TARGET_LEVEL level) override;
  void move_focus(COREWEBVIEW2_MOVE_FOCUS_REASON reason) override;
  void navigate(const std::wstring& uri) override;
  void reload() override;
  void decide_navigation(EngineId navigation, bool allowed) override;
  void add_document_script(const std::wstring& id, const std::wstring& script) override;
  void remove_document_script(const std::wstring& id) override;
  void execute_script(const std::wstring& script, ScriptDone done) override;
  void post_message(const std::wstring& json) override;
  void respond(EngineId request, std::optional<ResourceResponse> response) override;
  void decide_new_window(EngineId request, EnginePage* into, bool handled) override;
  void decide_download(EngineId request, const DownloadDecision& decision) override;
  void decide_permission(EngineId request, COREWEBVIEW2_PERMISSION_STATE state) override;
  void cancel_download(EngineId download) override;
  void close() override;

 private:
  void edit(const std::function<void(PageRecord&)>& change);
  void start_navigation(const std::wstring& uri, bool user_initiated);
  EngineId request(const std::wstring& uri, const std::wstring& method,
                   COREWEBVIEW2_WEB_RESOURCE_CONTEXT context);

  const int id_;
  PageEvents& events_;
  bool open_ = true;
  EngineId last_id_ = 0;
  // Pending navigations and document requests, by their numbers.
  std::map<EngineId, std::wstring> navigations_;
  std::map<EngineId, EngineId> document_requests_;
  // What the page's own documents get first, by id, in the order added.
  std::vector<std::pair<std::wstring, std::wstring>> document_scripts_;
};

class ScriptedBrowser final : public EngineBrowser {
 public:
  explicit ScriptedBrowser(BrowserOptions options);
  std::unique_ptr<EnginePage> open_page(HWND parent, PageEvents& events) override;
  // Nothing runs apart from the pages: it has exited at once.
  void end(std::function<void()> exited) override { exited(); }

 private:
  const int id_;
};

}  // namespace ardesia::stand_in
