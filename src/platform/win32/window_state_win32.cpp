#include "platform/win32/window_state_win32.h"

#include "lib/app_files.h"
#include "platform/win32/screens_win32.h"

namespace ardesia::win32 {

WindowStateFile::WindowStateFile(std::filesystem::path file) : file_(std::move(file)) {
  if (file_.empty()) return;
  if (const auto text = read_utf8_file(file_)) states_ = WindowStates::parse(*text);
}

bool WindowStateFile::restore(const std::string& label, ShellWindow& window,
                              bool fixed_size) const {
  const auto state = states_.find(label);
  if (!state) return true;
  std::vector<ports::Rect> work_areas;
  // The primary monitor first, as restored_geometry expects.
  for (const ports::Monitor& monitor : all_monitors()) work_areas.push_back(monitor.work_area);
  const ports::Rect now = window.normal_rect();
  std::optional<ports::Size> fixed;
  if (fixed_size) fixed = ports::Size{now.width, now.height};
  if (const auto placed =
          restored_geometry(state->normal, work_areas, window.minimum_outer_size(), fixed)) {
    window.place_normal(*placed);
  }
  if (state->fullscreen) {
    window.set_full_screen(true);
  } else if (state->maximized) {
    window.maximize();
  }
  return state->visible;
}

void WindowStateFile::record(const std::string& label, const ShellWindow& window) {
  states_.record(label, {.normal = window.normal_rect(),
                         .maximized = window.maximized(),
                         .fullscreen = window.full_screen(),
                         .visible = window.visible()});
}

void WindowStateFile::save() const {
  if (!file_.empty()) write_file_atomically(file_, states_.to_json());
}

}  // namespace ardesia::win32
