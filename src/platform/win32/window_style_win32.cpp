#include "platform/win32/window_style_win32.h"

namespace ardesia::win32 {

WindowStyles styles_for(const ports::WindowSpec& spec) {
  DWORD style = WS_CLIPCHILDREN;
  if (spec.decorations) {
    style |= WS_OVERLAPPEDWINDOW;
    if (!spec.resizable) style &= ~static_cast<DWORD>(WS_THICKFRAME | WS_MAXIMIZEBOX);
  } else {
    style |= WS_POPUP;
    if (spec.resizable) style |= WS_THICKFRAME;
  }
  DWORD ex_style = 0;
  if (spec.always_on_top) ex_style |= WS_EX_TOPMOST;
  if (spec.skip_taskbar) ex_style |= WS_EX_TOOLWINDOW;
  if (spec.transparent) ex_style |= WS_EX_NOREDIRECTIONBITMAP;
  return {style, ex_style};
}

}  // namespace ardesia::win32
