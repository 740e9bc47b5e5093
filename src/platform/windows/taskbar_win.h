#pragma once

#include <shobjidl.h>
#include <windows.h>
#include <wrl/client.h>

#include <array>
#include <optional>

#include "platform/windows/icon_win.h"
#include "platform/windows/window_subclass_win.h"
#include "ports/taskbar.h"

namespace ardesia::platform {

// The main window's taskbar button through ITaskbarList3: overlay badge and
// thumbnail toolbar, whose clicks and the "TaskbarButtonCreated" message are
// caught by subclassing the window. The subclass goes with this object or
// with the window, whichever goes first; once the window is gone nothing is
// attached. COM must be initialised on the UI thread (Qt does), and every
// call comes from there.
class WindowsTaskbar final : public ports::Taskbar {
 public:
  WindowsTaskbar() = default;
  WindowsTaskbar(const WindowsTaskbar&) = delete;
  WindowsTaskbar& operator=(const WindowsTaskbar&) = delete;

  // Only the attached window has a button to badge; the label names it.
  bool set_badge(const std::string& label, const ports::Image& image, std::uint32_t count) override;
  bool clear_badge(const std::string& label) override;
  bool set_jump_list(const std::vector<ports::JumpTask>& tasks) override;
  bool attach_thumb_bar(std::int64_t window, const ports::ThumbIcons& icons,
                        ports::ThumbBarEvents events) override;
  bool add_thumb_buttons(const std::vector<ports::ThumbButton>& buttons) override;
  bool update_thumb_buttons(const std::vector<ports::ThumbButton>& buttons) override;

  // What the subclassed window procedure does with a message: true when it
  // was a toolbar click, answered here with 0; the rest goes on to the window.
  bool on_window_message(UINT message, WPARAM wparam);

 private:
  // The window the toolbar is attached to, while it exists.
  HWND attached_window() const { return subclass_ ? subclass_->window() : nullptr; }

  UINT button_created_message_ = 0;
  Microsoft::WRL::ComPtr<ITaskbarList3> list_;
  std::array<UniqueIcon, ports::kThumbIconCount> icons_;
  ports::ThumbBarEvents events_;
  // Last, so it goes first: no message reaches this object while it is taken apart.
  std::optional<WindowSubclass> subclass_;
};

}  // namespace ardesia::platform
