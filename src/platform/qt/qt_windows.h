#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "platform/qt/page_api.h"
#include "platform/qt/web_window.h"
#include "platform/qt/window_state_store.h"
#include "ports/notifications.h"
#include "ports/windows.h"

class QWebEngineProfile;

namespace ardesia::qt {

// The window, webview and screen ports on Qt Widgets + WebEngine. Calls from
// other threads are carried to the UI thread and waited for.
class QtWindows final : public QObject,
                        public ports::Windows,
                        public ports::Webviews,
                        public ports::Screens {
 public:
  // `notifications` tells the member when a page had to be loaded again.
  QtWindows(QWebEngineProfile* profile, std::string app_scheme, std::string app_host,
            std::string site_origin, WindowStateStore* state_store,
            ports::Notifications* notifications, std::string app_id);
  ~QtWindows() override;
  QtWindows(const QtWindows&) = delete;
  QtWindows& operator=(const QtWindows&) = delete;

  // Wired after construction because the application needs the ports first.
  // The page API: calls go to `sinks.commands`, which judges each caller;
  // drag presses move a window for the pages `sinks.admitted` admits.
  void set_page_api(PageApiSinks sinks) { page_api_ = std::move(sinks); }
  void set_event_sink(WebWindow::EventSink sink) { events_ = std::move(sink); }

  bool create(const ports::WindowSpec& spec) override;
  bool exists(const std::string& label) const override;
  bool destroy(const std::string& label) override;
  bool show(const std::string& label) override;
  bool hide(const std::string& label) override;
  bool focus(const std::string& label) override;
  bool unminimize(const std::string& label) override;
  bool minimize(const std::string& label) override;
  bool bring_to_foreground(const std::string& label) override;
  std::optional<bool> is_visible(const std::string& label) const override;
  std::optional<bool> is_focused(const std::string& label) const override;
  std::optional<bool> is_fullscreen(const std::string& label) const override;
  bool set_fullscreen(const std::string& label, bool on) override;
  std::optional<ports::Rect> outer_rect(const std::string& label) const override;
  bool set_outer_position(const std::string& label, ports::Point physical) override;
  bool set_inner_size_logical(const std::string& label, ports::Size logical) override;
  bool request_attention(const std::string& label) override;
  std::optional<std::int64_t> native_handle(const std::string& label) const override;

  bool eval(const std::string& label, const std::string& script) override;
  bool navigate(const std::string& label, const std::string& url) override;
  bool emit(const std::string& label, const std::string& event,
            const std::string& payload_json) override;

  std::vector<ports::Monitor> monitors() const override;
  std::optional<ports::Monitor> monitor_at(double x, double y) const override;
  std::optional<ports::Monitor> primary() const override;
  std::optional<ports::Monitor> monitor_of(const std::string& label) const override;

  // Records every window's state (orderly exit).
  void save_window_state();
  WebWindow* window(const std::string& label) const;

 private:
  template <typename Result>
  Result on_ui(std::function<Result()> work) const;
  bool with_window(const std::string& label, const std::function<void(WebWindow&)>& work);
  bool handle_event(const ports::WindowEvent& event);
  void tell_page_reloaded();

  QWebEngineProfile* profile_;
  std::string app_scheme_;
  std::string app_host_;
  QString api_script_;
  WindowStateStore* state_store_;
  ports::Notifications* notifications_;
  std::string app_id_;
  std::unique_ptr<ports::ShownToast> reload_notice_;
  PageApiSinks page_api_;
  WebWindow::EventSink events_;
  std::map<std::string, QPointer<WebWindow>> windows_;  // touched on the UI thread only
  // Minimised on Wayland, which tells a client nothing of it (UI thread only).
  std::set<std::string> minimised_on_wayland_;
};

}  // namespace ardesia::qt
