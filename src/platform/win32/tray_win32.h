#pragma once

#include <windows.h>

#include <map>
#include <optional>
#include <string>

#include "platform/win32/own_window_win32.h"
#include "platform/windows/icon_win.h"
#include "ports/tray.h"

namespace ardesia::win32 {

// The message the tray's window hears for its icons' events.
inline constexpr UINT kTrayCallbackMessage = WM_APP + 1;

// The program's own icon (the executable's "ardesia" resource, see
// src/ardesia.rc) at the notification area's size; null when `module` has none.
platform::UniqueIcon load_program_icon(HMODULE module = GetModuleHandleW(nullptr));

// The event a NOTIFYICON_VERSION_4 callback stands for (the event in the low
// word of lParam, the cursor in wParam); nullopt for those the application
// takes no part in. The click's "up" comes from the shell's own selection
// messages (NIN_SELECT, NIN_KEYSELECT, WM_CONTEXTMENU), which the keyboard
// gives too; the raw button-up messages that precede them are not repeated.
std::optional<ports::TrayEvent> tray_event_for(LPARAM lparam, WPARAM wparam);

// Icons in the notification area (Shell_NotifyIconW, NOTIFYICON_VERSION_4),
// owned by a hidden window of the UI thread that hears their events and the
// TaskbarCreated broadcast, after which every icon is added again (Explorer
// restarted). The event's position is the cursor's when it happened: the
// quick menu is placed from there (Shell_NotifyIconGetRect is not to be had
// everywhere). Make, use and destroy it on the UI thread.
class Tray final : public ports::Tray {
 public:
  explicit Tray(platform::UniqueIcon app_icon);
  ~Tray() override;
  Tray(const Tray&) = delete;
  Tray& operator=(const Tray&) = delete;

  bool create(const std::string& id, const std::string& tooltip,
              ports::TrayHandler handler) override;
  bool set_tooltip(const std::string& id, const std::string& text) override;
  bool set_image(const std::string& id, const std::optional<ports::Image>& image) override;
  // Windows always has its notification area.
  bool host_present() const override { return true; }

  // The window and the number the shell knows an icon by (for the tests).
  HWND window() const { return window_.get(); }
  std::optional<UINT> shell_id(const std::string& id) const;

 private:
  struct Icon {
    UINT shell_id = 0;
    std::wstring tooltip;
    platform::UniqueIcon picture;  // null: the application's icon
    ports::TrayHandler handler;
  };

  std::optional<LRESULT> on_message(UINT message, WPARAM wparam, LPARAM lparam);
  // Adds the icon to the notification area and asks for version 4 events.
  bool add(const Icon& icon) const;
  bool modify(const Icon& icon, UINT what) const;
  HICON picture_of(const Icon& icon) const;
  Icon* find(const std::string& id);

  const UINT taskbar_created_;
  platform::UniqueIcon app_icon_;
  std::map<std::string, Icon> icons_;
  UINT next_shell_id_ = 1;
  OwnWindow window_;
};

}  // namespace ardesia::win32
