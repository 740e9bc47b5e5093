#include "platform/win32/webview_win32.h"

#include <chrono>
#include <utility>

#include "platform/win32/document_scripts_win32.h"
#include "platform/win32/navigation_events_win32.h"
#include "platform/win32/new_windows_win32.h"
#include "platform/win32/permissions_win32.h"
#include "platform/win32/webview2_handler_win32.h"
#include "platform/win32/wide_out_win32.h"
#include "platform/windows/wide_text.h"

namespace ardesia::win32 {

using Microsoft::WRL::ComPtr;

namespace {

std::string start_address(const ports::WindowSpec& spec, const WebViewSetting& setting) {
  if (!spec.local) return spec.url;
  return setting.app_scheme + "://" + setting.app_host + "/" + spec.url;
}

// WebView2 takes a fully opaque or a fully transparent background only.
COREWEBVIEW2_COLOR background_of(const ports::WindowSpec& spec) {
  if (spec.transparent) return {0, 0, 0, 0};
  return {255, spec.background.r, spec.background.g, spec.background.b};
}

}  // namespace

WebView::WebView(HWND host, const ports::WindowSpec& spec, const WebViewSetting& setting,
                 WebViewEvents events)
    : host_(host),
      allow_navigation_(spec.allow_navigation),
      background_(background_of(spec)),
      setting_(setting),
      events_(std::move(events)),
      address_(start_address(spec, setting)) {
  scripts_.push_back(setting.page_api_script);
  scripts_.insert(scripts_.end(), spec.init_scripts.begin(), spec.init_scripts.end());
  // The last page shown is where a webview made again starts.
  load_ended_ = [this, told = spec.load_ended](const std::string& committed) {
    if (!committed.empty()) address_ = committed;
    if (told) told(committed);
  };
}

WebView::~WebView() { let_go(); }

void WebView::let_go() {
  ++*ask_;
  ready_ = false;
  registrations_.clear();
  if (controller_) controller_->Close();
  controller_.Reset();
  view_.Reset();
  environment_.Reset();
}

void WebView::make(ICoreWebView2Environment* environment) {
  let_go();
  if (environment == nullptr) return;
  environment_ = environment;
  const unsigned ask = *ask_;
  const auto handler = make_handler<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
      [this, ask, current = std::weak_ptr<unsigned>(ask_)](HRESULT result,
                                                           ICoreWebView2Controller* controller) {
        const auto still = current.lock();
        if (!still || *still != ask) {
          if (controller != nullptr) controller->Close();
          return S_OK;
        }
        // A webview that could not be made stays unmade: its calls wait for
        // the next environment.
        if (SUCCEEDED(result) && controller != nullptr) made(controller);
        return S_OK;
      });
  environment->CreateCoreWebView2Controller(host_, handler.Get());
}

void WebView::made(ComPtr<ICoreWebView2Controller> controller) {
  controller_ = std::move(controller);
  if (FAILED(controller_->get_CoreWebView2(&view_)) || !view_) {
    let_go();
    return;
  }
  // Before anything is drawn: no white flash on a dark page.
  ComPtr<ICoreWebView2Controller2> colored;
  if (SUCCEEDED(controller_.As(&colored))) colored->put_DefaultBackgroundColor(background_);
  controller_->put_Bounds(bounds_);
  apply_shown();
  watch_events(environment_.Get());
  const unsigned ask = *ask_;
  add_document_scripts(view_.Get(), scripts_, [this, ask, current = std::weak_ptr<unsigned>(ask_)] {
    const auto still = current.lock();
    if (!still || *still != ask || !view_) return;
    view_->Navigate(platform::wide_from_utf8(address_).c_str());
    ready_ = true;
    flush();
  });
}

void WebView::watch_events(ICoreWebView2Environment* environment) {
  ICoreWebView2* view = view_.Get();
  registrations_.push_back(watch_navigation_starts(
      view, [this](const std::string& url) { return allow_navigation(url); }));
  registrations_.push_back(watch_navigation_ends(view, load_ended_));
  registrations_.push_back(watch_new_window_requests(view, allow_navigation_));
  registrations_.push_back(answer_permission_requests(view, setting_.site_origin));
  registrations_.push_back(serve_embedded_files(view, environment, setting_.app_scheme,
                                                setting_.app_host, setting_.files));
  if (events_.page_full_screen) {
    registrations_.push_back(watch_full_screen_element(view, events_.page_full_screen));
  }
  if (events_.process_lost) {
    registrations_.push_back(watch_process_failures(view, events_.process_lost));
  }
  if (events_.web_message) registrations_.push_back(watch_web_messages(view, events_.web_message));
  if (setting_.downloads != nullptr) {
    registrations_.push_back(setting_.downloads->watch(view, host_));
  }
}

void WebView::run(std::function<void(ICoreWebView2&)> call) {
  waiting_.push_back(std::move(call));
  if (ready_) flush();
}

void WebView::flush() {
  // A call may make the webview again (or let it go): the rest wait then.
  while (ready_ && view_ && !waiting_.empty()) {
    const auto call = std::move(waiting_.front());
    waiting_.pop_front();
    const ComPtr<ICoreWebView2> view = view_;
    call(*view.Get());
  }
}

void WebView::set_bounds(const RECT& bounds) {
  bounds_ = bounds;
  if (controller_) controller_->put_Bounds(bounds_);
}

void WebView::set_shown(bool shown) {
  shown_ = shown;
  apply_shown();
}

void WebView::apply_shown() {
  if (!controller_) return;
  controller_->put_IsVisible(shown_ ? TRUE : FALSE);
  ComPtr<ICoreWebView2_19> memory;
  if (view_ && SUCCEEDED(view_.As(&memory))) {
    memory->put_MemoryUsageTargetLevel(shown_ ? COREWEBVIEW2_MEMORY_USAGE_TARGET_LEVEL_NORMAL
                                              : COREWEBVIEW2_MEMORY_USAGE_TARGET_LEVEL_LOW);
  }
}

void WebView::take_focus() {
  if (controller_) controller_->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
}

bool WebView::recover_renderer() {
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  if (losses_.lost(now.count()) == RendererLossAnswer::OfferRetry) {
    offer_retry();
    return false;
  }
  if (view_) view_->Reload();
  return true;
}

bool WebView::allow_navigation(const std::string& url) {
  if (retry_) {
    if (is_retry_request(url)) {
      if (events_.retry_asked) events_.retry_asked();
      return false;
    }
    if (!url.starts_with("data:")) retry_.reset();
  }
  return !allow_navigation_ || allow_navigation_(url);
}

void WebView::offer_retry() {
  run([this](ICoreWebView2& view) {
    retry_ = utf8_out([&](LPWSTR* out) { return view.get_Source(out); });
    if (retry_->empty() || retry_->starts_with("data:")) retry_ = address_;
    view.Navigate(platform::wide_from_utf8(retry_page_url()).c_str());
  });
}

void WebView::retry() {
  if (!retry_) return;
  const std::string lost = *std::exchange(retry_, std::nullopt);
  run([lost](ICoreWebView2& view) { view.Navigate(platform::wide_from_utf8(lost).c_str()); });
}

void WebView::leave_page_full_screen() {
  run([](ICoreWebView2& view) {
    view.ExecuteScript(L"document.fullscreenElement && document.exitFullscreen()", nullptr);
  });
}

}  // namespace ardesia::win32
