#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ports/hotkeys.h"

namespace ardesia::barra {

// Reads the shortcut syntax "mod+mod+Code": lower-case modifier names
// ("ctrl", "alt", "shift", "super"), each at most once, then one physical key
// code ("KeyM"). Anything else does not parse.
std::optional<ports::Shortcut> parse_shortcut(std::string_view text);

// The combination as the member reads it: "Ctrl+Alt+M".
std::string readable_shortcut(const ports::Shortcut& shortcut);

}  // namespace ardesia::barra
