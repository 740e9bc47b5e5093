#pragma once

#include "com_object.h"
#include "environment.h"
#include "platform/windows/win_handles.h"
#include "webview.h"

namespace ardesia::stand_in {

// A webview's place in its parent window: a child window of its own (so
// bounds, visibility and focus are real Win32 state the shell can look at),
// and the view settings, handed to the page.
class Controller final : public StandInObject<Unimplemented<ICoreWebView2Controller2>> {
 public:
  Controller(ComPtr<Environment> environment, HWND parent);

  HRESULT STDMETHODCALLTYPE get_IsVisible(BOOL* visible) override;
  HRESULT STDMETHODCALLTYPE put_IsVisible(BOOL visible) override;
  HRESULT STDMETHODCALLTYPE get_Bounds(RECT* bounds) override;
  HRESULT STDMETHODCALLTYPE put_Bounds(RECT bounds) override;
  HRESULT STDMETHODCALLTYPE get_ZoomFactor(double* zoom) override;
  HRESULT STDMETHODCALLTYPE put_ZoomFactor(double zoom) override;
  HRESULT STDMETHODCALLTYPE MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON reason) override;
  HRESULT STDMETHODCALLTYPE get_ParentWindow(HWND* parent) override;
  HRESULT STDMETHODCALLTYPE put_ParentWindow(HWND parent) override;
  HRESULT STDMETHODCALLTYPE NotifyParentWindowPositionChanged() override;
  HRESULT STDMETHODCALLTYPE Close() override;
  HRESULT STDMETHODCALLTYPE get_CoreWebView2(ICoreWebView2** webview) override;
  HRESULT STDMETHODCALLTYPE get_DefaultBackgroundColor(COREWEBVIEW2_COLOR* color) override;
  HRESULT STDMETHODCALLTYPE put_DefaultBackgroundColor(COREWEBVIEW2_COLOR color) override;

 private:
  // A controller let go without Close is closed, as in the runtime.
  ~Controller() override;
  void close();
  bool closed() const { return webview_ == nullptr; }
  // As the webview's: on the UI thread only, and nothing once closed.
  HRESULT usable() const;

  const ComPtr<Environment> environment_;
  ComPtr<WebView> webview_;
  platform::UniqueWindow view_;
  HWND parent_;
  RECT bounds_{};
  bool visible_ = true;
  double zoom_ = 1.0;
  COREWEBVIEW2_COLOR background_{255, 255, 255, 255};
};

}  // namespace ardesia::stand_in
