#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/win32/event_registration_win32.h"
#include "platform/win32/page_messages_win32.h"
#include "platform/win32/shell_window_win32.h"
#include "platform/win32/web_environment_win32.h"
#include "platform/win32/window_state_win32.h"
#include "platform/win32/window_thread_win32.h"
#include "ports/notifications.h"
#include "ports/window_events.h"
#include "ports/windows.h"

namespace ardesia::win32 {

// The window, webview and screen ports on Win32 windows hosting WebView2, in
// one web environment. Made on the windows' thread (the UI thread); calls from
// other threads are carried there and waited for.
class Win32Windows final : public ports::Windows, public ports::Webviews, public ports::Screens {
 public:
  // `maker` makes the environment again when its browser process went;
  // `notifications` tells the member when a page had to be loaded again.
  Win32Windows(Microsoft::WRL::ComPtr<ICoreWebView2Environment> environment,
               const EnvironmentMaker* maker, WebViewSetting setting,
               ports::Notifications* notifications, std::string app_id);
  ~Win32Windows() override;
  Win32Windows(const Win32Windows&) = delete;
  Win32Windows& operator=(const Win32Windows&) = delete;

  // Wired after construction because the application needs the ports first.
  void set_event_sink(std::function<bool(const ports::WindowEvent&)> sink) {
    events_ = std::move(sink);
  }
  // The page API: calls go to `commands`, which judges each caller; drag
  // presses move a window for the pages `admitted` says it admits.
  void set_page_api(ports::CommandSink commands, PageAdmission admitted) {
    commands_ = std::move(commands);
    admitted_ = std::move(admitted);
  }
  // Where the windows' states are read from when they are made; none: every
  // window is new.
  void set_window_states(WindowStateFile* states) { states_ = states; }
  // Records every window's state and writes them (orderly exit).
  void save_window_states();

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

  // Ends the browser process before a restart, so that the next program does
  // not share the user data folder with it: every webview's controller is
  // closed (the windows stay, their calls wait) and no webview is made
  // after. `ended` is called once, from the message loop, when the browser
  // process has exited, or at once when the environment cannot tell (none,
  // or one without BrowserProcessExited). No call if this goes first.
  void end_browser(std::function<void()> ended);

  // The environment in use (none while it is being made again).
  ICoreWebView2Environment* environment() const { return environment_.Get(); }

 private:
  template <typename Result>
  Result on_thread(const std::function<Result()>& work) const;
  bool with_window(const std::string& label, const std::function<void(ShellWindow&)>& work);
  ShellWindow* window(const std::string& label) const;
  bool on_window_event(const std::string& label, const ShellWindow* from,
                       ports::WindowEventKind kind);
  void on_process_lost(const std::string& label, ProcessLoss loss);
  void on_web_message(const std::string& label, ICoreWebView2WebMessageReceivedEventArgs& message);
  void remake_environment();

  WindowThread thread_;
  Microsoft::WRL::ComPtr<ICoreWebView2Environment> environment_;
  const EnvironmentMaker* maker_;
  WebViewSetting setting_;
  ports::Notifications* notifications_;
  std::string app_id_;
  std::function<bool(const ports::WindowEvent&)> events_;
  ports::CommandSink commands_;
  PageAdmission admitted_;
  WindowStateFile* states_ = nullptr;
  bool remaking_ = false;
  bool ending_ = false;  // the browser is ended: nothing is made again
  EventRegistration browser_exit_;
  std::map<std::string, std::unique_ptr<ShellWindow>> windows_;  // on the windows' thread only
  std::unique_ptr<ports::ShownToast> reload_notice_;
  // Work posted for later and answers of the environment check it.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ardesia::win32
