#include "barra/shortcuts_syntax.h"

#include <array>
#include <utility>

namespace ardesia::barra {
namespace {

constexpr std::array<std::pair<std::string_view, bool ports::Modifiers::*>, 4> kModifierNames{{
    {"ctrl", &ports::Modifiers::control},
    {"alt", &ports::Modifiers::alt},
    {"shift", &ports::Modifiers::shift},
    {"super", &ports::Modifiers::super},
}};

constexpr std::array<std::pair<std::string_view, ports::PhysicalKey>, 2> kKeyCodes{{
    {"KeyM", ports::PhysicalKey::KeyM},
    {"KeyV", ports::PhysicalKey::KeyV},
}};

template <typename Table>
auto lookup(const Table& table, std::string_view name) -> const typename Table::value_type* {
  for (const auto& row : table) {
    if (row.first == name) return &row;
  }
  return nullptr;
}

}  // namespace

std::optional<ports::Shortcut> parse_shortcut(std::string_view text) {
  ports::Shortcut shortcut;
  for (;;) {
    const auto plus = text.find('+');
    if (plus == std::string_view::npos) break;
    const auto* modifier = lookup(kModifierNames, text.substr(0, plus));
    if (modifier == nullptr || shortcut.modifiers.*(modifier->second)) return std::nullopt;
    shortcut.modifiers.*(modifier->second) = true;
    text.remove_prefix(plus + 1);
  }
  const auto* key = lookup(kKeyCodes, text);
  if (key == nullptr) return std::nullopt;
  shortcut.key = key->second;
  return shortcut;
}

std::string readable_shortcut(const ports::Shortcut& shortcut) {
  std::string keys;
  if (shortcut.modifiers.control) keys += "Ctrl+";
  if (shortcut.modifiers.alt) keys += "Alt+";
  if (shortcut.modifiers.shift) keys += "Maiusc+";
  if (shortcut.modifiers.super) keys += "Super+";
  return keys + (shortcut.key == ports::PhysicalKey::KeyM ? "M" : "V");
}

}  // namespace ardesia::barra
