#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/win32/full_screen_win32.h"
#include "platform/win32/webview_win32.h"
#include "platform/windows/win_handles.h"
#include "ports/window_events.h"
#include "ports/windows.h"

namespace ardesia::win32 {

// One labelled top-level window of the shell with its webview: the main
// window, the mini player or the quick menu. Made, used and destroyed on the
// windows' thread.
class ShellWindow {
 public:
  // Told of the window's close button, focus changes and the like; for
  // CloseRequested, true keeps the window open.
  using EventSink = std::function<bool(ports::WindowEventKind kind)>;

  ShellWindow(const ports::WindowSpec& spec, const WebViewSetting& setting, WebViewEvents events,
              EventSink sink);
  ShellWindow(const ShellWindow&) = delete;
  ShellWindow& operator=(const ShellWindow&) = delete;

  bool valid() const { return window_.valid(); }
  HWND handle() const { return window_.get(); }
  WebView& webview() { return webview_; }

  void show();
  void hide();
  void focus();
  void unminimize();
  void minimize();
  bool visible() const;
  bool focused() const;
  bool full_screen() const { return full_screen_.on(); }
  void set_full_screen(bool on);
  void request_attention();
  std::optional<ports::Rect> outer_rect() const;
  void move_to(ports::Point physical);
  void set_inner_size_logical(ports::Size logical);
  // The outer rectangle in the normal state (neither maximised, minimised
  // nor full screen), and whether the window is, or will be when shown,
  // maximised.
  ports::Rect normal_rect() const { return normal_; }
  bool maximized() const;
  void place_normal(const ports::Rect& physical);
  // Maximised now, or when first shown.
  void maximize();
  // The smallest outer size the window takes, in physical pixels.
  ports::Size minimum_outer_size() const;

  // A press on a drag region of a borderless window: the system moves the
  // window with the mouse until the button is released.
  void start_move();

 private:
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  std::optional<LRESULT> on_message(UINT message, WPARAM wparam, LPARAM lparam);
  void fit_webview();
  void tell_shown();
  void note_normal();

  // Declared in this order: the webview goes first, while its host window
  // still exists; the window before its class.
  DWORD style_;
  DWORD ex_style_;
  std::optional<ports::Size> min_inner_size_;
  COLORREF background_;
  bool transparent_;
  EventSink sink_;
  FullScreenFrame full_screen_;
  ports::Rect normal_;
  bool maximize_on_show_ = false;
  platform::WindowClass class_;
  platform::UniqueWindow window_;
  WebView webview_;
};

}  // namespace ardesia::win32
