#include "controller.h"

namespace ardesia::stand_in {

Controller::Controller(ComPtr<Environment> environment, HWND parent)
    : environment_(environment),
      webview_(make_com_object<WebView>(std::move(environment), parent)),
      view_(CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 0, 0,
                            parent, nullptr, GetModuleHandleW(nullptr), nullptr)),
      parent_(parent) {}

Controller::~Controller() { close(); }

HRESULT Controller::usable() const {
  if (!environment_->queue()->on_its_thread()) return RPC_E_WRONG_THREAD;
  return closed() ? kClosed : S_OK;
}

HRESULT Controller::get_IsVisible(BOOL* visible) {
  if (visible == nullptr) return E_POINTER;
  if (const HRESULT state = usable(); FAILED(state)) return state;
  *visible = visible_ ? TRUE : FALSE;
  return S_OK;
}

HRESULT Controller::put_IsVisible(BOOL visible) {
  if (const HRESULT state = usable(); FAILED(state)) return state;
  visible_ = visible != FALSE;
  ShowWindow(view_.get(), visible_ ? SW_SHOWNA : SW_HIDE);
  webview_->page().set_visible(visible_);
  return S_OK;
}

HRESULT Controller::get_Bounds(RECT* bounds) {
  if (bounds == nullptr) return E_POINTER;
  if (const HRESULT state = usable(); FAILED(state)) return state;
  *bounds = bounds_;
  return S_OK;
}

HRESULT Controller::put_Bounds(RECT bounds) {
  if (const HRESULT state = usable(); FAILED(state)) return state;
  bounds_ = bounds;
  SetWindowPos(view_.get(), nullptr, bounds.left, bounds.top, bounds.right - bounds.left,
               bounds.bottom - bounds.top, SWP_NOZORDER | SWP_NOACTIVATE);
  webview_->page().set_bounds(bounds);
  return S_OK;
}

HRESULT Controller::get_ZoomFactor(double* zoom) {
  if (zoom == nullptr) return E_POINTER;
  if (const HRESULT state = usable(); FAILED(state)) return state;
  *zoom = zoom_;
  return S_OK;
}

HRESULT Controller::put_ZoomFactor(double zoom) {
  if (const HRESULT state = usable(); FAILED(state)) return state;
  if (!(zoom > 0)) return E_INVALIDARG;
  zoom_ = zoom;
  webview_->page().set_zoom(zoom);
  return S_OK;
}

HRESULT Controller::MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON reason) {
  if (const HRESULT state = usable(); FAILED(state)) return state;
  if (reason != COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC &&
      reason != COREWEBVIEW2_MOVE_FOCUS_REASON_NEXT &&
      reason != COREWEBVIEW2_MOVE_FOCUS_REASON_PREVIOUS) {
    return E_INVALIDARG;
  }
  SetFocus(view_.get());
  webview_->page().move_focus(reason);
  return S_OK;
}

HRESULT Controller::get_ParentWindow(HWND* parent) {
  if (parent == nullptr) return E_POINTER;
  if (const HRESULT state = usable(); FAILED(state)) return state;
  *parent = parent_;
  return S_OK;
}

HRESULT Controller::put_ParentWindow(HWND parent) {
  if (const HRESULT state = usable(); FAILED(state)) return state;
  if (!IsWindow(parent)) return E_INVALIDARG;
  SetParent(view_.get(), parent);
  parent_ = parent;
  return S_OK;
}

// The runtime re-reads the window's place on screen; the stand-in has
// nothing on screen to move.
HRESULT Controller::NotifyParentWindowPositionChanged() { return usable(); }

HRESULT Controller::Close() {
  if (!environment_->queue()->on_its_thread()) return RPC_E_WRONG_THREAD;
  close();
  return S_OK;
}

void Controller::close() {
  if (closed()) return;
  webview_->close();
  webview_.Reset();
  view_.reset();
  environment_->controller_closed();
}

HRESULT Controller::get_CoreWebView2(ICoreWebView2** webview) {
  if (webview == nullptr) return E_POINTER;
  if (const HRESULT state = usable(); FAILED(state)) return state;
  return webview_.CopyTo(webview);
}

HRESULT Controller::get_DefaultBackgroundColor(COREWEBVIEW2_COLOR* color) {
  if (color == nullptr) return E_POINTER;
  if (const HRESULT state = usable(); FAILED(state)) return state;
  *color = background_;
  return S_OK;
}

// The runtime takes an opaque colour or a fully transparent one, nothing between.
HRESULT Controller::put_DefaultBackgroundColor(COREWEBVIEW2_COLOR color) {
  if (const HRESULT state = usable(); FAILED(state)) return state;
  if (color.A != 0 && color.A != 255) return E_INVALIDARG;
  background_ = color;
  webview_->page().set_background(color);
  return S_OK;
}

}  // namespace ardesia::stand_in
