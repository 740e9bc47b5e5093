#include "platform/win32/win32_windows.h"

#include "notifiche/page_notices.h"
#include "platform/win32/screens_win32.h"
#include "platform/win32/webview2_handler_win32.h"
#include "platform/windows/bring_to_foreground_win.h"
#include "platform/windows/wide_text.h"

namespace ardesia::win32 {

using Microsoft::WRL::ComPtr;

Win32Windows::Win32Windows(ComPtr<ICoreWebView2Environment> environment,
                           const EnvironmentMaker* maker, WebViewSetting setting,
                           ports::Notifications* notifications, std::string app_id)
    : environment_(std::move(environment)),
      maker_(maker),
      setting_(std::move(setting)),
      notifications_(notifications),
      app_id_(std::move(app_id)) {}

Win32Windows::~Win32Windows() {
  // Nothing the windows report on the way out reaches the application,
  // which is gone by now.
  *alive_ = false;
  events_ = nullptr;
  commands_ = nullptr;
  admitted_ = nullptr;
  windows_.clear();
}

template <typename Result>
Result Win32Windows::on_thread(const std::function<Result()>& work) const {
  Result result{};
  thread_.run([&] { result = work(); });
  return result;
}

ShellWindow* Win32Windows::window(const std::string& label) const {
  const auto found = windows_.find(label);
  return found == windows_.end() ? nullptr : found->second.get();
}

bool Win32Windows::with_window(const std::string& label,
                               const std::function<void(ShellWindow&)>& work) {
  return on_thread<bool>([&] {
    ShellWindow* found = window(label);
    if (found == nullptr) return false;
    work(*found);
    return true;
  });
}

bool Win32Windows::create(const ports::WindowSpec& spec) {
  return on_thread<bool>([&] {
    if (window(spec.label) != nullptr) return false;
    const std::string label = spec.label;
    WebViewEvents events;
    events.process_lost = [this, label](ProcessLoss loss) { on_process_lost(label, loss); };
    events.retry_asked = [this, label] {
      thread_.post([this, alive = std::weak_ptr<bool>(alive_), label] {
        const auto still = alive.lock();
        if (!still || !*still) return;
        if (ShellWindow* asking = window(label)) asking->webview().retry();
      });
    };
    events.web_message = [this, label](ICoreWebView2WebMessageReceivedEventArgs& message) {
      on_web_message(label, message);
    };
    // The window is known to its sink before it exists: a close request
    // names the window it came from.
    auto holder = std::make_shared<const ShellWindow*>(nullptr);
    auto made = std::make_unique<ShellWindow>(spec, setting_, std::move(events),
                                              [this, label, holder](ports::WindowEventKind kind) {
                                                return on_window_event(label, *holder, kind);
                                              });
    if (!made->valid()) return false;
    *holder = made.get();
    ShellWindow& shown = *made;
    windows_.emplace(label, std::move(made));
    shown.webview().make(environment_.Get());
    // A window saved as shown, or never saved, is shown when its saved
    // visibility applies.
    const bool fixed_size = !spec.resizable;
    const bool saved_shown = states_ == nullptr || states_->restore(label, shown, fixed_size);
    if (spec.visible || (spec.restore_visibility && saved_shown)) {
      shown.show();
      shown.focus();
    }
    return true;
  });
}

bool Win32Windows::on_window_event(const std::string& label, const ShellWindow* from,
                                   ports::WindowEventKind kind) {
  const bool cancel = events_ && events_({label, kind});
  if (kind == ports::WindowEventKind::CloseRequested && !cancel) {
    // That window goes, not one made under the same label in the meantime,
    // and not inside its own message handler.
    thread_.post([this, alive = std::weak_ptr<bool>(alive_), label, from] {
      if (const auto still = alive.lock(); still && *still && window(label) == from) {
        destroy(label);
      }
    });
  }
  return cancel;
}

void Win32Windows::on_process_lost(const std::string& label, ProcessLoss loss) {
  // Out of the engine's call first: making a webview again lets go of the
  // handler that is running.
  thread_.post([this, alive = std::weak_ptr<bool>(alive_), label, loss] {
    const auto still = alive.lock();
    if (!still || !*still) return;
    if (loss == ProcessLoss::Browser) {
      remake_environment();
      return;
    }
    ShellWindow* lost = window(label);
    if (lost == nullptr) return;
    if (lost->webview().recover_renderer() && notifications_ != nullptr) {
      reload_notice_ = notifications_->show_toast(notifiche::page_reloaded_toast(app_id_),
                                                  [](const std::string&) {});
    }
  });
}

void Win32Windows::remake_environment() {
  // Every webview of the environment reports the browser's end: one new
  // environment serves them all.
  if (remaking_ || ending_ || maker_ == nullptr) return;
  remaking_ = true;
  environment_.Reset();
  for (auto& [label, shell_window] : windows_) shell_window->webview().make(nullptr);
  maker_->make([this, alive = std::weak_ptr<bool>(alive_)](MadeEnvironment made) {
    const auto still = alive.lock();
    if (!still || !*still) return;
    remaking_ = false;
    if (ending_) return;
    // Without one the windows stay, their calls waiting; the next failure
    // report, or none, decides.
    environment_ = made.environment;
    if (!environment_) return;
    for (auto& [label, shell_window] : windows_) {
      shell_window->webview().make(environment_.Get());
    }
  });
}

void Win32Windows::end_browser(std::function<void()> ended) {
  thread_.run([&] {
    ending_ = true;
    const ComPtr<ICoreWebView2Environment> environment = std::move(environment_);
    // Held by the handler until its token is removed, `ended` with it.
    struct Waiting {
      std::function<void()> ended;
      bool called = false;
    };
    auto waiting = std::make_shared<Waiting>(Waiting{std::move(ended)});
    auto tell = [alive = std::weak_ptr<bool>(alive_), waiting] {
      const auto still = alive.lock();
      if (!still || !*still) return;
      if (!std::exchange(waiting->called, true)) waiting->ended();
    };
    ComPtr<ICoreWebView2Environment5> watched;
    if (environment) environment.As(&watched);
    EventRegistration exit;
    if (watched) {
      // Watched before the first controller closes, so the exit is not missed.
      exit = EventRegistration::add(
          watched.Get(), &ICoreWebView2Environment5::add_BrowserProcessExited,
          &ICoreWebView2Environment5::remove_BrowserProcessExited,
          make_handler<ICoreWebView2BrowserProcessExitedEventHandler>(
              [this, tell](ICoreWebView2Environment*, ICoreWebView2BrowserProcessExitedEventArgs*) {
                // Out of the engine's call: the handler's token goes there.
                thread_.post([this, alive = std::weak_ptr<bool>(alive_), tell] {
                  if (const auto still = alive.lock(); still && *still) browser_exit_.reset();
                  tell();
                });
                return S_OK;
              }));
    }
    for (auto& [label, shell_window] : windows_) shell_window->webview().make(nullptr);
    // Nothing to wait for: no environment (also a second call), or one that
    // cannot say when its browser exited.
    if (!exit.active()) return thread_.post(tell);
    browser_exit_ = std::move(exit);
  });
}

void Win32Windows::on_web_message(const std::string& label,
                                  ICoreWebView2WebMessageReceivedEventArgs& message) {
  ShellWindow* from = window(label);
  if (from == nullptr || !commands_ || !admitted_) return;
  // Each message is judged by its own source; refusals get no answer.
  const PageMessages reader(label, commands_, admitted_, [from] { from->start_move(); });
  const auto received = reader.receive(message);
  if (const auto* reply = std::get_if<PageMessages::Reply>(&received)) {
    from->webview().run(
        [text = reply->message](ICoreWebView2& view) { view.PostWebMessageAsJson(text.c_str()); });
  }
}

void Win32Windows::save_window_states() {
  thread_.run([&] {
    if (states_ == nullptr) return;
    for (const auto& [label, shell_window] : windows_) states_->record(label, *shell_window);
    states_->save();
  });
}

bool Win32Windows::exists(const std::string& label) const {
  return on_thread<bool>([&] { return window(label) != nullptr; });
}

bool Win32Windows::destroy(const std::string& label) {
  return on_thread<bool>([&] {
    const auto found = windows_.find(label);
    if (found == windows_.end()) return false;
    std::shared_ptr<ShellWindow> doomed = std::move(found->second);
    windows_.erase(found);
    doomed->hide();
    // The window and its webview go from the message loop: this may be
    // running inside one of that webview's own handlers (a command from the
    // page that closes its window).
    thread_.post([doomed] {});
    if (events_) events_({label, ports::WindowEventKind::Destroyed});
    return true;
  });
}

bool Win32Windows::show(const std::string& label) {
  return with_window(label, [](ShellWindow& w) { w.show(); });
}

bool Win32Windows::hide(const std::string& label) {
  return with_window(label, [](ShellWindow& w) { w.hide(); });
}

bool Win32Windows::focus(const std::string& label) {
  return with_window(label, [](ShellWindow& w) { w.focus(); });
}

bool Win32Windows::unminimize(const std::string& label) {
  return with_window(label, [](ShellWindow& w) { w.unminimize(); });
}

bool Win32Windows::minimize(const std::string& label) {
  return with_window(label, [](ShellWindow& w) { w.minimize(); });
}

bool Win32Windows::bring_to_foreground(const std::string& label) {
  return with_window(label, [](ShellWindow& w) {
    platform::bring_to_foreground(reinterpret_cast<std::int64_t>(w.handle()));
  });
}

std::optional<bool> Win32Windows::is_visible(const std::string& label) const {
  return on_thread<std::optional<bool>>([&]() -> std::optional<bool> {
    if (const ShellWindow* w = window(label)) return w->visible();
    return std::nullopt;
  });
}

std::optional<bool> Win32Windows::is_focused(const std::string& label) const {
  return on_thread<std::optional<bool>>([&]() -> std::optional<bool> {
    if (const ShellWindow* w = window(label)) return w->focused();
    return std::nullopt;
  });
}

std::optional<bool> Win32Windows::is_fullscreen(const std::string& label) const {
  return on_thread<std::optional<bool>>([&]() -> std::optional<bool> {
    if (const ShellWindow* w = window(label)) return w->full_screen();
    return std::nullopt;
  });
}

bool Win32Windows::set_fullscreen(const std::string& label, bool on) {
  return with_window(label, [on](ShellWindow& w) { w.set_full_screen(on); });
}

std::optional<ports::Rect> Win32Windows::outer_rect(const std::string& label) const {
  return on_thread<std::optional<ports::Rect>>([&]() -> std::optional<ports::Rect> {
    if (const ShellWindow* w = window(label)) return w->outer_rect();
    return std::nullopt;
  });
}

bool Win32Windows::set_outer_position(const std::string& label, ports::Point physical) {
  return with_window(label, [physical](ShellWindow& w) { w.move_to(physical); });
}

bool Win32Windows::set_inner_size_logical(const std::string& label, ports::Size logical) {
  return with_window(label, [logical](ShellWindow& w) { w.set_inner_size_logical(logical); });
}

bool Win32Windows::request_attention(const std::string& label) {
  return with_window(label, [](ShellWindow& w) { w.request_attention(); });
}

std::optional<std::int64_t> Win32Windows::native_handle(const std::string& label) const {
  return on_thread<std::optional<std::int64_t>>([&]() -> std::optional<std::int64_t> {
    if (const ShellWindow* w = window(label)) return reinterpret_cast<std::int64_t>(w->handle());
    return std::nullopt;
  });
}

bool Win32Windows::eval(const std::string& label, const std::string& script) {
  return with_window(label, [text = platform::wide_from_utf8(script)](ShellWindow& w) {
    w.webview().run([text](ICoreWebView2& view) { view.ExecuteScript(text.c_str(), nullptr); });
  });
}

bool Win32Windows::navigate(const std::string& label, const std::string& url) {
  return with_window(label, [text = platform::wide_from_utf8(url)](ShellWindow& w) {
    w.webview().run([text](ICoreWebView2& view) { view.Navigate(text.c_str()); });
  });
}

bool Win32Windows::emit(const std::string& label, const std::string& event,
                        const std::string& payload_json) {
  const auto message = event_message(event, payload_json);
  if (!message) return false;
  return with_window(label, [message = *message](ShellWindow& w) {
    w.webview().run([message](ICoreWebView2& view) { view.PostWebMessageAsJson(message.c_str()); });
  });
}

std::vector<ports::Monitor> Win32Windows::monitors() const { return all_monitors(); }

std::optional<ports::Monitor> Win32Windows::monitor_at(double x, double y) const {
  const POINT point{static_cast<LONG>(x), static_cast<LONG>(y)};
  return monitor_from(MonitorFromPoint(point, MONITOR_DEFAULTTONULL));
}

std::optional<ports::Monitor> Win32Windows::primary() const {
  return monitor_from(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY));
}

std::optional<ports::Monitor> Win32Windows::monitor_of(const std::string& label) const {
  return on_thread<std::optional<ports::Monitor>>([&]() -> std::optional<ports::Monitor> {
    const ShellWindow* w = window(label);
    if (w == nullptr) return std::nullopt;
    return monitor_from(MonitorFromWindow(w->handle(), MONITOR_DEFAULTTONEAREST));
  });
}

}  // namespace ardesia::win32
