#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ports/geometry.h"

namespace ardesia {

// One window as it was at the last orderly exit: its normal (not maximized,
// not full-screen) geometry and its state.
struct WindowState {
  ports::Rect normal;
  bool maximized = false;
  bool fullscreen = false;
  bool visible = true;
  bool operator==(const WindowState&) const = default;
};

// ".window-state.json": every window's state by label. Both shells read it
// when a window is made and write it at orderly exit; a label this run never
// made keeps what the file had.
class WindowStates {
 public:
  // A file that is not a JSON object gives no states; an entry that is not an
  // object is skipped, and a missing field takes its default.
  static WindowStates parse(std::string_view json);
  std::string to_json() const;

  std::optional<WindowState> find(const std::string& label) const;
  void record(const std::string& label, const WindowState& state);

 private:
  std::map<std::string, WindowState> states_;
};

inline constexpr char kWindowStateFile[] = ".window-state.json";

// Where a window made now goes when it was saved at `saved`: kept on today's
// screens (`keep_on_screens`). A window of fixed size (`fixed` set to its
// size) only takes the saved position. Nothing when the saved size is empty.
std::optional<ports::Rect> restored_geometry(const ports::Rect& saved,
                                             const std::vector<ports::Rect>& work_areas,
                                             ports::Size minimum,
                                             std::optional<ports::Size> fixed);

}  // namespace ardesia
