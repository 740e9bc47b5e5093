#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lib/renderer_losses.h"
#include "platform/win32/downloads_win32.h"
#include "platform/win32/embedded_files_win32.h"
#include "platform/win32/event_registration_win32.h"
#include "platform/win32/page_events_win32.h"
#include "platform/win32/webview2_sdk_win32.h"
#include "ports/windows.h"

namespace ardesia::win32 {

// What every webview of the shell is made with.
struct WebViewSetting {
  std::string app_scheme;   // the embedded pages' scheme, "ardesia-app"
  std::string app_host;     // their host, "avvio"
  std::string site_origin;  // the one origin granted notifications
  // The page API with its transport, the first document script of every page.
  std::string page_api_script;
  EmbeddedFiles files;
  Downloads* downloads = nullptr;  // none: the engine's own handling
};

// What a webview tells its window.
struct WebViewEvents {
  std::function<void(bool full_screen)> page_full_screen;
  std::function<void(ProcessLoss loss)> process_lost;
  // The retry page's button was pressed; `retry` is then called out of the
  // engine's handler.
  std::function<void()> retry_asked;
  // A chrome.webview message, for the page messages' reader.
  std::function<void(ICoreWebView2WebMessageReceivedEventArgs& message)> web_message;
};

// The webview of one window: made in its host window once the environment is
// there (WebView2 makes it asynchronously), and made again in a new
// environment after the browser process went. Calls made before it is ready
// wait, in order, and run once it is. Used on the windows' thread only.
class WebView {
 public:
  WebView(HWND host, const ports::WindowSpec& spec, const WebViewSetting& setting,
          WebViewEvents events);
  ~WebView();
  WebView(const WebView&) = delete;
  WebView& operator=(const WebView&) = delete;

  // Asks `environment` for the webview; a webview there was is let go first.
  void make(ICoreWebView2Environment* environment);
  // Made, its scripts added and its first page asked for.
  bool ready() const { return ready_; }
  // Runs `call` now when ready, else once it is.
  void run(std::function<void(ICoreWebView2&)> call);

  void set_bounds(const RECT& bounds);
  // Shown: drawn and at the normal memory level. Hidden: not drawn and at
  // the low level, which keeps the page running (music, timers), unlike
  // suspending it.
  void set_shown(bool shown);
  // Gives the page the keyboard focus (the host window got it).
  void take_focus();
  // The renderer went: the page is loaded again, or, when that has not held
  // (`RendererLosses`), the retry page shows, whose button loads it again.
  // True when it was loaded again.
  bool recover_renderer();
  // The member pressed the retry page's button.
  void retry();
  // The page's own full screen is left (the window left it some other way).
  void leave_page_full_screen();

  // The address to start from: the first page, or the last one it showed.
  const std::string& address() const { return address_; }

 private:
  void made(Microsoft::WRL::ComPtr<ICoreWebView2Controller> controller);
  void watch_events(ICoreWebView2Environment* environment);
  void apply_shown();
  void flush();
  void let_go();
  // The window's policy, and the retry page's button while it shows.
  bool allow_navigation(const std::string& url);
  void offer_retry();

  HWND host_;
  std::vector<std::string> scripts_;
  std::function<bool(const std::string&)> allow_navigation_;
  std::function<void(const std::string&)> load_ended_;
  COREWEBVIEW2_COLOR background_;
  const WebViewSetting& setting_;
  WebViewEvents events_;
  std::string address_;
  std::optional<std::string> retry_;  // while the retry page shows: what its button loads
  RendererLosses losses_;

  Microsoft::WRL::ComPtr<ICoreWebView2Environment> environment_;
  Microsoft::WRL::ComPtr<ICoreWebView2Controller> controller_;
  Microsoft::WRL::ComPtr<ICoreWebView2> view_;
  std::vector<EventRegistration> registrations_;
  std::deque<std::function<void(ICoreWebView2&)>> waiting_;
  bool ready_ = false;
  bool shown_ = false;
  RECT bounds_{};
  // Which ask is the current one; an answer to an older ask, or after this
  // object went, is closed unused.
  std::shared_ptr<unsigned> ask_ = std::make_shared<unsigned>(0);
};

}  // namespace ardesia::win32
