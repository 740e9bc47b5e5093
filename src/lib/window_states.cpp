#include "lib/window_states.h"

#include "base/json.h"
#include "lib/window_placement.h"

namespace ardesia {
namespace {

int int_field(const Json& state, const char* key) {
  const auto it = state.find(key);
  return it != state.end() && it->is_number_integer() ? it->get<int>() : 0;
}

bool bool_field(const Json& state, const char* key, bool fallback) {
  const auto it = state.find(key);
  return it != state.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

}  // namespace

WindowStates WindowStates::parse(std::string_view json) {
  WindowStates states;
  const Json document = Json::parse(json, nullptr, false);
  if (!document.is_object()) return states;
  for (const auto& [label, state] : document.items()) {
    if (!state.is_object()) continue;
    states.states_[label] = {
        .normal = {int_field(state, "x"), int_field(state, "y"), int_field(state, "width"),
                   int_field(state, "height")},
        .maximized = bool_field(state, "maximized", false),
        .fullscreen = bool_field(state, "fullscreen", false),
        .visible = bool_field(state, "visible", true),
    };
  }
  return states;
}

std::string WindowStates::to_json() const {
  Json document = Json::object();
  for (const auto& [label, state] : states_) {
    document[label] = {{"x", state.normal.x},
                       {"y", state.normal.y},
                       {"width", state.normal.width},
                       {"height", state.normal.height},
                       {"maximized", state.maximized},
                       {"fullscreen", state.fullscreen},
                       {"visible", state.visible}};
  }
  return document.dump(4) + "\n";
}

std::optional<WindowState> WindowStates::find(const std::string& label) const {
  const auto it = states_.find(label);
  if (it == states_.end()) return std::nullopt;
  return it->second;
}

void WindowStates::record(const std::string& label, const WindowState& state) {
  states_[label] = state;
}

std::optional<ports::Rect> restored_geometry(const ports::Rect& saved,
                                             const std::vector<ports::Rect>& work_areas,
                                             ports::Size minimum,
                                             std::optional<ports::Size> fixed) {
  if (saved.width <= 0 || saved.height <= 0) return std::nullopt;
  if (fixed) {
    return keep_on_screens({saved.x, saved.y, fixed->width, fixed->height}, work_areas, *fixed);
  }
  return keep_on_screens(saved, work_areas, minimum);
}

}  // namespace ardesia
