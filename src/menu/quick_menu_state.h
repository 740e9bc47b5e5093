#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace ardesia::menu {

// Cursor position of the last right click on the tray icon, physical pixels.
struct ClickPosition {
  double x = 0;
  double y = 0;
};

// A taskbar as it was when the menu opened.
struct TaskbarEntry {
  std::int64_t handle = 0;
  std::int32_t left = 0;
  std::int32_t top = 0;
  bool operator==(const TaskbarEntry&) const = default;
};

// One per process. The two locked fields are never locked together.
class QuickMenuState {
 public:
  void set_click(ClickPosition click);
  ClickPosition click() const;

  void set_taskbars(std::vector<TaskbarEntry> taskbars);
  std::vector<TaskbarEntry> taskbars() const;
  // "[(handle, left, top), ...]" for the log.
  std::string describe_taskbars() const;

  // Wall-clock ms since the Unix epoch; 0 until the first open / close.
  std::atomic<std::uint64_t> last_open_ms{0};
  std::atomic<std::uint64_t> last_close_ms{0};
  // Changes on every show and close, so a watcher of an earlier opening stops.
  std::atomic<std::uint64_t> generation{0};
  // A right click found no window: open it once its page has measured itself.
  std::atomic<bool> open_pending{false};

 private:
  mutable std::mutex click_mutex_;
  ClickPosition click_;
  mutable std::mutex taskbars_mutex_;
  std::vector<TaskbarEntry> taskbars_;
};

}  // namespace ardesia::menu
