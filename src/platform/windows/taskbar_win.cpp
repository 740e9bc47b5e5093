#include "platform/windows/taskbar_win.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "platform/windows/jump_list_win.h"

namespace ardesia::platform {

bool WindowsTaskbar::attach_thumb_bar(std::int64_t window, const ports::ThumbIcons& icons,
                                      ports::ThumbBarEvents events) {
  subclass_.reset();
  list_.Reset();
  events_ = {};
  const auto handle = reinterpret_cast<HWND>(static_cast<std::intptr_t>(window));
  if (!IsWindow(handle)) return false;
  button_created_message_ = RegisterWindowMessageW(L"TaskbarButtonCreated");
  Microsoft::WRL::ComPtr<ITaskbarList3> list;
  if (FAILED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER,
                              IID_PPV_ARGS(&list))) ||
      FAILED(list->HrInit())) {
    return false;
  }
  // A picture the system refuses leaves its button without an icon.
  for (std::size_t at = 0; at < icons.size(); ++at) icons_[at] = icon_from_image(icons[at]);
  subclass_.emplace(handle, [this](UINT message, WPARAM wparam, LPARAM) -> std::optional<LRESULT> {
    if (on_window_message(message, wparam)) return 0;
    return std::nullopt;
  });
  if (attached_window() == nullptr) {
    subclass_.reset();
    return false;
  }
  events_ = std::move(events);
  list_ = std::move(list);
  return true;
}

bool WindowsTaskbar::on_window_message(UINT message, WPARAM wparam) {
  if (message == WM_COMMAND && HIWORD(wparam) == THBN_CLICKED) {
    if (events_.clicked) events_.clicked(LOWORD(wparam));
    return true;
  }
  if (button_created_message_ != 0 && message == button_created_message_ && events_.recreated) {
    events_.recreated();
  }
  return false;
}

namespace {

std::vector<THUMBBUTTON> native_buttons(
    const std::vector<ports::ThumbButton>& buttons,
    const std::array<UniqueIcon, ports::kThumbIconCount>& icons) {
  std::vector<THUMBBUTTON> native(buttons.size());
  for (std::size_t at = 0; at < buttons.size(); ++at) {
    THUMBBUTTON& button = native[at];
    button.dwMask = static_cast<THUMBBUTTONMASK>(THB_ICON | THB_TOOLTIP | THB_FLAGS);
    button.iId = buttons[at].id;
    button.iBitmap = 0;
    button.hIcon = icons[static_cast<std::size_t>(buttons[at].icon)].get();
    button.dwFlags = THBF_ENABLED;
    const std::size_t units = std::min(buttons[at].tooltip.size(), std::size(button.szTip) - 1);
    std::copy_n(buttons[at].tooltip.begin(), units, button.szTip);
    button.szTip[units] = L'\0';
  }
  return native;
}

}  // namespace

bool WindowsTaskbar::add_thumb_buttons(const std::vector<ports::ThumbButton>& buttons) {
  const HWND window = attached_window();
  if (window == nullptr) return false;
  auto native = native_buttons(buttons, icons_);
  return SUCCEEDED(
      list_->ThumbBarAddButtons(window, static_cast<UINT>(native.size()), native.data()));
}

bool WindowsTaskbar::update_thumb_buttons(const std::vector<ports::ThumbButton>& buttons) {
  const HWND window = attached_window();
  if (window == nullptr) return false;
  auto native = native_buttons(buttons, icons_);
  return SUCCEEDED(
      list_->ThumbBarUpdateButtons(window, static_cast<UINT>(native.size()), native.data()));
}

bool WindowsTaskbar::set_badge(const std::string&, const ports::Image& image, std::uint32_t) {
  const HWND window = attached_window();
  if (window == nullptr) return false;
  // The taskbar keeps its own copy of the icon.
  const UniqueIcon icon = icon_from_image(image);
  if (icon.get() == nullptr) return false;
  return SUCCEEDED(list_->SetOverlayIcon(window, icon.get(), nullptr));
}

bool WindowsTaskbar::clear_badge(const std::string&) {
  const HWND window = attached_window();
  if (window == nullptr) return false;
  return SUCCEEDED(list_->SetOverlayIcon(window, nullptr, nullptr));
}

bool WindowsTaskbar::set_jump_list(const std::vector<ports::JumpTask>& tasks) {
  return write_jump_list(tasks);
}

}  // namespace ardesia::platform
