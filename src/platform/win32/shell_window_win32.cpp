#include "platform/win32/shell_window_win32.h"

#include <utility>

#include "platform/win32/dpi_win32.h"
#include "platform/win32/window_style_win32.h"
#include "platform/windows/wide_text.h"

namespace ardesia::win32 {
namespace {

HWND make_window(const wchar_t* class_name, const ports::WindowSpec& spec, DWORD style,
                 DWORD ex_style) {
  // Sized for the monitor it opens on (the primary one), and again below
  // if Windows puts it on another.
  const UINT dpi = dpi_of_monitor(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY));
  const RECT outer =
      outer_for_client(physical_from_logical(spec.inner_size.width, dpi),
                       physical_from_logical(spec.inner_size.height, dpi), style, ex_style, dpi);
  return CreateWindowExW(ex_style, class_name, platform::wide_from_utf8(spec.title).c_str(), style,
                         CW_USEDEFAULT, CW_USEDEFAULT, outer.right - outer.left,
                         outer.bottom - outer.top, nullptr, nullptr, GetModuleHandleW(nullptr),
                         nullptr);
}

}  // namespace

ShellWindow::ShellWindow(const ports::WindowSpec& spec, const WebViewSetting& setting,
                         WebViewEvents events, EventSink sink)
    : style_(styles_for(spec).style),
      ex_style_(styles_for(spec).ex_style),
      min_inner_size_(spec.min_inner_size),
      background_(RGB(spec.background.r, spec.background.g, spec.background.b)),
      transparent_(spec.transparent),
      sink_(std::move(sink)),
      class_(L"ArdesiaFinestra", &procedure),
      window_(class_.registered() ? make_window(class_.name(), spec, style_, ex_style_) : nullptr),
      webview_(window_.get(), spec, setting, [this, events = std::move(events)]() mutable {
        // The page's own full screen takes the window with it.
        auto told = std::move(events.page_full_screen);
        events.page_full_screen = [this, told](bool on) {
          if (on) {
            full_screen_.enter(window_.get());
          } else {
            full_screen_.leave(window_.get());
          }
          if (told) told(on);
        };
        return std::move(events);
      }()) {
  if (!window_.valid()) return;
  SetWindowLongPtrW(window_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  // Windows may have put it on a monitor of another scale.
  const UINT dpi = dpi_of_window(window_.get());
  const RECT outer =
      outer_for_client(physical_from_logical(spec.inner_size.width, dpi),
                       physical_from_logical(spec.inner_size.height, dpi), style_, ex_style_, dpi);
  SetWindowPos(window_.get(), nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  fit_webview();
  note_normal();
}

LRESULT CALLBACK ShellWindow::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // Null until the constructor has set it: the creation messages go to the default.
  auto* self = reinterpret_cast<ShellWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self != nullptr) {
    if (const auto result = self->on_message(message, wparam, lparam)) return *result;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

std::optional<LRESULT> ShellWindow::on_message(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SIZE:
      fit_webview();
      tell_shown();
      return std::nullopt;
    case WM_WINDOWPOSCHANGED:
      note_normal();
      return std::nullopt;
    case WM_SHOWWINDOW:
      // Sent before the change: the webview follows what it will be.
      webview_.set_shown(wparam != FALSE && !IsIconic(window_.get()));
      return std::nullopt;
    case WM_DPICHANGED: {
      const auto* suggested = reinterpret_cast<const RECT*>(lparam);
      SetWindowPos(window_.get(), nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_GETMINMAXINFO: {
      if (!min_inner_size_) return std::nullopt;
      const ports::Size minimum = minimum_outer_size();
      reinterpret_cast<MINMAXINFO*>(lparam)->ptMinTrackSize = {minimum.width, minimum.height};
      return 0;
    }
    case WM_ERASEBKGND: {
      // The window's own colour until the webview draws: never a white flash.
      if (transparent_) return 1;
      RECT client{};
      GetClientRect(window_.get(), &client);
      const HDC dc = reinterpret_cast<HDC>(wparam);
      SetDCBrushColor(dc, background_);
      FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
      return 1;
    }
    case WM_ACTIVATE:
      if (sink_) {
        sink_(LOWORD(wparam) == WA_INACTIVE ? ports::WindowEventKind::FocusLost
                                            : ports::WindowEventKind::FocusGained);
      }
      return std::nullopt;
    case WM_SETFOCUS:
      webview_.take_focus();
      return 0;
    case WM_CLOSE:
      // The owner decides, and destroys the window if it lets it go.
      if (sink_) sink_(ports::WindowEventKind::CloseRequested);
      return 0;
    default:
      return std::nullopt;
  }
}

void ShellWindow::fit_webview() {
  RECT client{};
  GetClientRect(window_.get(), &client);
  webview_.set_bounds(client);
}

void ShellWindow::note_normal() {
  if (IsIconic(window_.get()) || IsZoomed(window_.get()) || full_screen_.on()) return;
  if (const auto rect = outer_rect()) normal_ = *rect;
}

bool ShellWindow::maximized() const { return maximize_on_show_ || IsZoomed(window_.get()); }

void ShellWindow::place_normal(const ports::Rect& physical) {
  SetWindowPos(window_.get(), nullptr, physical.x, physical.y, physical.width, physical.height,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void ShellWindow::maximize() {
  if (visible()) {
    ShowWindow(window_.get(), SW_MAXIMIZE);
  } else {
    maximize_on_show_ = true;
  }
}

ports::Size ShellWindow::minimum_outer_size() const {
  if (!min_inner_size_) return {0, 0};
  const UINT dpi = dpi_of_window(window_.get());
  const RECT outer =
      outer_for_client(physical_from_logical(min_inner_size_->width, dpi),
                       physical_from_logical(min_inner_size_->height, dpi), style_, ex_style_, dpi);
  return {outer.right - outer.left, outer.bottom - outer.top};
}

void ShellWindow::tell_shown() {
  webview_.set_shown(IsWindowVisible(window_.get()) != FALSE && !IsIconic(window_.get()));
}

void ShellWindow::show() {
  const int how = std::exchange(maximize_on_show_, false) ? SW_SHOWMAXIMIZED
                  : IsIconic(window_.get())               ? SW_RESTORE
                                                          : SW_SHOW;
  ShowWindow(window_.get(), how);
  tell_shown();
}

void ShellWindow::hide() {
  ShowWindow(window_.get(), SW_HIDE);
  tell_shown();
}

void ShellWindow::focus() {
  SetForegroundWindow(window_.get());
  SetFocus(window_.get());
}

void ShellWindow::unminimize() {
  if (IsIconic(window_.get())) ShowWindow(window_.get(), SW_RESTORE);
  tell_shown();
}

void ShellWindow::minimize() { ShowWindow(window_.get(), SW_MINIMIZE); }

bool ShellWindow::visible() const { return IsWindowVisible(window_.get()) != FALSE; }

bool ShellWindow::focused() const { return GetForegroundWindow() == window_.get(); }

void ShellWindow::set_full_screen(bool on) {
  if (on) {
    full_screen_.enter(window_.get());
  } else if (full_screen_.on()) {
    full_screen_.leave(window_.get());
    // The page's element leaves it too.
    webview_.leave_page_full_screen();
  }
}

void ShellWindow::request_attention() {
  // Informational: the taskbar button flashes until the window comes forward.
  FLASHWINFO flash{};
  flash.cbSize = sizeof flash;
  flash.hwnd = window_.get();
  flash.dwFlags = FLASHW_TRAY | FLASHW_TIMERNOFG;
  FlashWindowEx(&flash);
}

std::optional<ports::Rect> ShellWindow::outer_rect() const {
  RECT rect{};
  if (!GetWindowRect(window_.get(), &rect)) return std::nullopt;
  return ports::Rect{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

void ShellWindow::move_to(ports::Point physical) {
  SetWindowPos(window_.get(), nullptr, physical.x, physical.y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ShellWindow::set_inner_size_logical(ports::Size logical) {
  const UINT dpi = dpi_of_window(window_.get());
  const RECT outer =
      outer_for_client(physical_from_logical(logical.width, dpi),
                       physical_from_logical(logical.height, dpi), style_, ex_style_, dpi);
  SetWindowPos(window_.get(), nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ShellWindow::start_move() {
  // The press comes as a message, after the fact: a button already let go
  // moves nothing (the move loop would wait for the next click).
  const int button = GetSystemMetrics(SM_SWAPBUTTON) != 0 ? VK_RBUTTON : VK_LBUTTON;
  if ((GetAsyncKeyState(button) & 0x8000) == 0) return;
  // The press went to the webview's own window: the capture is let go so
  // the move loop gets the mouse.
  ReleaseCapture();
  SendMessageW(window_.get(), WM_NCLBUTTONDOWN, HTCAPTION, 0);
}

}  // namespace ardesia::win32
