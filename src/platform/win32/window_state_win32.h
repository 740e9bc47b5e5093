#pragma once

#include <filesystem>
#include <string>

#include "lib/window_states.h"
#include "platform/win32/shell_window_win32.h"

namespace ardesia::win32 {

// The windows' states (lib/window_states.h) applied to the shell's windows:
// read when a window with the label is made, written at orderly exit. The
// geometry is the outer rectangle of the window in its normal state, in
// physical pixels.
class WindowStateFile {
 public:
  // An empty path: no states read, none written.
  explicit WindowStateFile(std::filesystem::path file);

  // Applies the saved geometry, kept on today's monitors, and the saved
  // maximised or full screen state; whether the saved visibility asks for
  // the window to be shown (no saved state yet, or saved as visible).
  bool restore(const std::string& label, ShellWindow& window, bool fixed_size) const;
  void record(const std::string& label, const ShellWindow& window);
  void save() const;

 private:
  std::filesystem::path file_;
  WindowStates states_;
};

}  // namespace ardesia::win32
