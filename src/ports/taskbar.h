#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ports/image.h"

namespace ardesia::ports {

// The pictures of the thumbnail toolbar, in the order the toolbar is given them.
enum class ThumbIcon { Bell, Play, Pause, MiniPlayer };
inline constexpr std::size_t kThumbIconCount = 4;
using ThumbIcons = std::array<Image, kThumbIconCount>;

// One button of the thumbnail toolbar under the window's taskbar preview.
struct ThumbButton {
  unsigned id = 0;
  ThumbIcon icon = ThumbIcon::Bell;
  // Already in the system's UTF-16 and within its length limit.
  std::u16string tooltip;
  bool operator==(const ThumbButton&) const = default;
};

// What the toolbar reports from inside the window's procedure, on the UI
// thread; handlers must not do window work there, only hand it on.
struct ThumbBarEvents {
  std::function<void(unsigned id)> clicked;
  // The taskbar made the window's button again (Explorer restarted): the
  // buttons are gone and must be added anew.
  std::function<void()> recreated;
};

// A jump-list task: the program started with `arguments`, shown as `title`
// with the first icon of `icon`.
struct JumpTask {
  std::string title;
  std::string arguments;
  std::filesystem::path program;
  std::filesystem::path icon;
  bool operator==(const JumpTask&) const = default;
};

// The main window's taskbar button: the unread badge, the thumbnail toolbar
// and the jump list. Every call reports failure when the desktop has no such
// thing; callers ignore failures. UI thread only.
class Taskbar {
 public:
  virtual ~Taskbar() = default;
  // Windows draws `image` as the button's overlay icon; desktops whose
  // launchers show counts show `count`.
  virtual bool set_badge(const std::string& label, const Image& image, std::uint32_t count) = 0;
  virtual bool clear_badge(const std::string& label) = 0;

  // Replaces the program's jump-list tasks; on failure the old list stays.
  virtual bool set_jump_list(const std::vector<JumpTask>& tasks) = 0;

  // Ties the toolbar to the window with native handle `window`: makes the
  // icons (in ThumbIcon order) and starts reporting `events`. False when the
  // taskbar cannot be reached; the toolbar then does nothing.
  virtual bool attach_thumb_bar(std::int64_t window, const ThumbIcons& icons,
                                ThumbBarEvents events) = 0;
  // Puts the buttons on the button's preview the first time, then changes
  // them. Both fail while the taskbar button does not exist yet.
  virtual bool add_thumb_buttons(const std::vector<ThumbButton>& buttons) = 0;
  virtual bool update_thumb_buttons(const std::vector<ThumbButton>& buttons) = 0;
};

}  // namespace ardesia::ports
