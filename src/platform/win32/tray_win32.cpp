#include "platform/win32/tray_win32.h"

#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <array>
#include <utility>

#include "platform/windows/wide_text.h"

namespace ardesia::win32 {
namespace {

using ports::ButtonState;
using ports::MouseButton;
using ports::TrayEventKind;

struct EventOf {
  UINT message;
  TrayEventKind kind;
  MouseButton button;
  ButtonState state;
};

// https://learn.microsoft.com/windows/win32/api/shellapi/ns-shellapi-notifyicondataw
// (uCallbackMessage, NOTIFYICON_VERSION_4)
constexpr std::array<EventOf, 11> kEvents{{
    {WM_LBUTTONDOWN, TrayEventKind::Click, MouseButton::Left, ButtonState::Down},
    {NIN_SELECT, TrayEventKind::Click, MouseButton::Left, ButtonState::Up},
    {NIN_KEYSELECT, TrayEventKind::Click, MouseButton::Left, ButtonState::Up},
    {WM_RBUTTONDOWN, TrayEventKind::Click, MouseButton::Right, ButtonState::Down},
    {WM_CONTEXTMENU, TrayEventKind::Click, MouseButton::Right, ButtonState::Up},
    {WM_MBUTTONDOWN, TrayEventKind::Click, MouseButton::Middle, ButtonState::Down},
    {WM_MBUTTONUP, TrayEventKind::Click, MouseButton::Middle, ButtonState::Up},
    {WM_LBUTTONDBLCLK, TrayEventKind::DoubleClick, MouseButton::Left, ButtonState::Up},
    {WM_MOUSEMOVE, TrayEventKind::Move, MouseButton::Left, ButtonState::Up},
    {NIN_POPUPOPEN, TrayEventKind::Enter, MouseButton::Left, ButtonState::Up},
    {NIN_POPUPCLOSE, TrayEventKind::Leave, MouseButton::Left, ButtonState::Up},
}};

// The tip holds 127 units and its end; a pair of surrogates is never split.
void copy_tooltip(const std::wstring& text, wchar_t (&tip)[128]) {
  std::size_t length = std::min<std::size_t>(text.size(), std::size(tip) - 1);
  if (length < text.size() && length > 0 && IS_HIGH_SURROGATE(text[length - 1])) --length;
  std::copy_n(text.begin(), length, tip);
  tip[length] = L'\0';
}

}  // namespace

platform::UniqueIcon load_program_icon(HMODULE module) {
  return platform::UniqueIcon(
      static_cast<HICON>(LoadImageW(module, L"ardesia", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                    GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR)));
}

std::optional<ports::TrayEvent> tray_event_for(LPARAM lparam, WPARAM wparam) {
  const UINT message = LOWORD(lparam);
  const auto found = std::ranges::find(kEvents, message, &EventOf::message);
  if (found == kEvents.end()) return std::nullopt;
  ports::TrayEvent event;
  event.kind = found->kind;
  event.button = found->button;
  event.state = found->state;
  // Version 4 puts the cursor's screen position in wParam, in physical pixels
  // for a per-monitor aware program.
  event.x = GET_X_LPARAM(wparam);
  event.y = GET_Y_LPARAM(wparam);
  return event;
}

Tray::Tray(platform::UniqueIcon app_icon)
    : taskbar_created_(RegisterWindowMessageW(L"TaskbarCreated")),
      app_icon_(std::move(app_icon)),
      window_(L"ArdesiaTray", OwnWindow::Kind::HiddenTopLevel,
              [this](UINT message, WPARAM wparam, LPARAM lparam) {
                return on_message(message, wparam, lparam);
              }) {}

Tray::~Tray() {
  for (const auto& [id, icon] : icons_) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = window_.get();
    data.uID = icon.shell_id;
    Shell_NotifyIconW(NIM_DELETE, &data);
  }
}

std::optional<UINT> Tray::shell_id(const std::string& id) const {
  const auto it = icons_.find(id);
  if (it == icons_.end()) return std::nullopt;
  return it->second.shell_id;
}

Tray::Icon* Tray::find(const std::string& id) {
  const auto it = icons_.find(id);
  return it == icons_.end() ? nullptr : &it->second;
}

HICON Tray::picture_of(const Icon& icon) const {
  return icon.picture.get() != nullptr ? icon.picture.get() : app_icon_.get();
}

bool Tray::add(const Icon& icon) const {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = window_.get();
  data.uID = icon.shell_id;
  // NIF_SHOWTIP: with version 4 the standard tooltip shows only when asked for.
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP;
  data.uCallbackMessage = kTrayCallbackMessage;
  data.hIcon = picture_of(icon);
  copy_tooltip(icon.tooltip, data.szTip);
  if (!Shell_NotifyIconW(NIM_ADD, &data)) return false;
  data.uVersion = NOTIFYICON_VERSION_4;
  Shell_NotifyIconW(NIM_SETVERSION, &data);
  return true;
}

bool Tray::modify(const Icon& icon, UINT what) const {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = window_.get();
  data.uID = icon.shell_id;
  data.uFlags = what | NIF_SHOWTIP;
  data.hIcon = picture_of(icon);
  copy_tooltip(icon.tooltip, data.szTip);
  return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

bool Tray::create(const std::string& id, const std::string& tooltip, ports::TrayHandler handler) {
  if (app_icon_.get() == nullptr || !window_.valid() || icons_.contains(id)) return false;
  Icon icon{next_shell_id_, platform::wide_from_utf8(tooltip), {}, std::move(handler)};
  if (!add(icon)) return false;
  ++next_shell_id_;
  icons_.emplace(id, std::move(icon));
  return true;
}

bool Tray::set_tooltip(const std::string& id, const std::string& text) {
  Icon* icon = find(id);
  if (icon == nullptr) return false;
  icon->tooltip = platform::wide_from_utf8(text);
  return modify(*icon, NIF_TIP);
}

bool Tray::set_image(const std::string& id, const std::optional<ports::Image>& image) {
  Icon* icon = find(id);
  if (icon == nullptr) return false;
  platform::UniqueIcon picture;
  if (image) {
    picture = platform::icon_from_image(*image);
    if (picture.get() == nullptr) return false;
  }
  // The old picture stays alive until the shell has the new one.
  std::swap(icon->picture, picture);
  if (modify(*icon, NIF_ICON)) return true;
  std::swap(icon->picture, picture);
  return false;
}

std::optional<LRESULT> Tray::on_message(UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == taskbar_created_ && taskbar_created_ != 0) {
    for (const auto& [id, icon] : icons_) add(icon);
    return 0;
  }
  if (message != kTrayCallbackMessage) return std::nullopt;
  const UINT shell_id = HIWORD(lparam);
  const auto event = tray_event_for(lparam, wparam);
  if (!event) return 0;
  for (const auto& [id, icon] : icons_) {
    if (icon.shell_id != shell_id) continue;
    // A copy: the handler may change the icons.
    if (const ports::TrayHandler handler = icon.handler) handler(*event);
    break;
  }
  return 0;
}

}  // namespace ardesia::win32
