#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace ardesia::barra {

// The site never gets a count above this; the badge shows "9+" from 10 up.
inline constexpr std::uint32_t kMaxUnread = 99;

// The thumbnail toolbar as last put on the taskbar. UI thread only.
struct ThumbBarState {
  bool attached = false;  // the taskbar took the toolbar; nothing happens before
  bool buttons_added = false;
  bool playing = false;  // the play state button 2 shows
};

struct BarraState {
  // Written only by set_unread, read anywhere without a lock.
  std::atomic<std::uint32_t> unread{0};
  // True while a tray blink sequence runs, so only one runs at a time.
  std::atomic<bool> blinking{false};
  ThumbBarState thumb_bar;
  // The global shortcuts the desktop refused at registration, as the member
  // reads them ("Ctrl+Alt+M"). Written once in setup, read on the UI thread.
  std::vector<std::string> shortcuts_refused;
};

}  // namespace ardesia::barra
