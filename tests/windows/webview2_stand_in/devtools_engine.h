#pragma once

// The engine over a real headless Chromium, spoken to over the DevTools
// protocol (chosen when ARDESIA_STAND_IN_CHROMIUM names the browser; see
// engine_factory.cpp). Each EnginePage is a page target with a flat session
// of its own; this file and its .cpp are the one place where the engine's
// calls become DevTools commands and DevTools events become PageEvents (the
// table is in engine.h).

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "chromium_process.h"
#include "devtools_connection.h"
#include "engine.h"
#include "ui_queue.h"

namespace ardesia::stand_in {

class DevToolsBrowser;

// The environment's custom schemes, as the browser is given them and as the
// shell is told them back (devtools_engine.cpp says how).
class SchemeMap {
 public:
  explicit SchemeMap(const std::vector<CustomScheme>& schemes) {
    for (const auto& scheme : schemes) names_.push_back(scheme.name);
  }
  std::wstring to_browser(const std::wstring& uri) const;
  std::wstring to_shell(const std::wstring& uri) const;

 private:
  std::vector<std::wstring> names_;
};

class DevToolsPage final : public EnginePage {
 public:
  DevToolsPage(DevToolsBrowser& browser, int browser_number, HWND parent, PageEvents& events);
  ~DevToolsPage() override;

  bool attached() const { return !session_.empty(); }
  const std::string& target() const { return target_; }
  const std::string& session() const { return session_; }
  bool has_frame(const std::string& frame) const { return frames_.count(frame) != 0; }

  // What the browser routes to it.
  void on_event(const std::string& method, const nlohmann::json& params);
  void popup_opened(const std::string& target);
  void download_began(const nlohmann::json& params);
  void download_progressed(const nlohmann::json& params);
  void browser_gone();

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
  void send(const std::string& method, nlohmann::json params = nlohmann::json::object(),
            DevToolsConnection::Answer answer = {});
  void request_paused(const nlohmann::json& params);
  void frame_navigated(const nlohmann::json& frame);
  void binding_called(const nlohmann::json& params);
  void finish_navigation(bool success, COREWEBVIEW2_WEB_ERROR_STATUS status);
  void close_popups_decided();

  DevToolsBrowser& browser_;
  const int number_;
  PageEvents& events_;
  bool open_ = true;
  std::string target_;
  std::string session_;
  EngineId last_id_ = 0;

  // A navigation the shell asked for waits to meet its document request.
  int api_navigations_ = 0;
  struct PendingNavigation {
    EngineId id = 0;
    std::wstring uri;
    std::string fetch_request;
    std::wstring method;
    bool allowed = false;
    bool committed = false;  // its document is the page's now
    bool ended = false;
  };
  // The main frame's document navigation under way (the latest one).
  std::optional<PendingNavigation> navigation_;
  // Requests shown to the shell, by their numbers: the paused Fetch request.
  std::map<EngineId, std::string> requests_;
  // The frames of the page by id (the main frame's id is the target's), with
  // their documents' addresses; execution contexts by id, with their frames.
  std::map<std::string, std::string> frames_;
  std::map<int, std::string> contexts_;
  // Document scripts by the shell's id: DevTools' identifier once known.
  std::map<std::wstring, std::string> scripts_;
  std::set<std::wstring> removed_early_;

  // Windows the page opened: asked of the shell by number; the shell's
  // decisions (close it: true) and the popup targets, each in the order they
  // came, met front to front.
  std::map<EngineId, std::wstring> new_windows_;
  std::deque<bool> popup_decisions_;
  std::deque<std::string> popups_;

  // Downloads by number, with Chromium's guid; progress that came before the
  // shell decided waits for its decision.
  struct Download {
    std::string guid;
    bool decided = false;
    bool cancelled = false;
    std::optional<nlohmann::json> early_progress;
  };
  std::map<EngineId, Download> downloads_;
};

class DevToolsBrowser final : public EngineBrowser {
 public:
  DevToolsBrowser(int number, const BrowserOptions& options, std::string chromium,
                  std::string extra_arguments);
  ~DevToolsBrowser() override;

  std::unique_ptr<EnginePage> open_page(HWND parent, PageEvents& events) override;
  void end(std::function<void()> exited) override;

  const SchemeMap& schemes() const { return schemes_; }
  // For its pages: null once the browser is gone.
  DevToolsConnection* connection() { return running_ ? running_->connection.get() : nullptr; }
  void page_attached(DevToolsPage* page) { pages_.insert(page); }
  void page_gone(DevToolsPage* page) { pages_.erase(page); }

 private:
  struct Running {
    std::unique_ptr<ChromiumProcess> process;
    std::unique_ptr<DevToolsConnection> connection;
  };
  bool start();
  void on_event(const std::string& method, const nlohmann::json& params,
                const std::string& session);
  void closed();

  const int number_;
  const SchemeMap schemes_;
  const std::string chromium_;
  const std::string extra_arguments_;
  const std::shared_ptr<UiQueue> queue_;
  std::unique_ptr<Running> running_;
  std::set<DevToolsPage*> pages_;
  std::function<void()> exited_;  // set while the browser is being ended
};

}  // namespace ardesia::stand_in
