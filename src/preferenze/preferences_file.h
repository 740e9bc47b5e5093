#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "preferenze/preferenze.h"
#include "ports/paths.h"

namespace ardesia::preferenze {

inline constexpr const char* kFileName = "preferenze.json";

// Strict reading of the file's text: one object; known keys with the right
// type (booleans, `silenzio` an integer 0..255), each at most once; unknown
// keys skipped whatever their value; nothing but whitespace around it.
// Any fault rejects the whole text; missing keys keep their defaults.
std::optional<Preferenze> parse_preferenze(std::string_view text);

// The file's exact text: the eight keys in field order, two-space indent, no
// newline after the closing brace.
std::string format_preferenze(const Preferenze& preferenze);

// The stored choices, or the defaults when there is no valid file.
Preferenze load_preferenze(const ports::Paths& paths);

// Replaces the file with the record; failures are ignored.
void save_preferenze(const ports::Paths& paths, const Preferenze& preferenze);

}  // namespace ardesia::preferenze
