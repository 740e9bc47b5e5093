#pragma once

#include <optional>
#include <string_view>

namespace ardesia {

// The embedded pages ("avvio/") are one flat folder of lower-case file names,
// compiled into the program (Qt resources on Linux, RCDATA resources on
// Windows) and served under the app scheme by both shells with the same rule.

// True for a name the folder can hold: letters, digits, '_', '-' and dots,
// not starting with a dot, no folders. Anything else is not asked for.
bool is_embedded_page_name(std::string_view name);

// The media type a page is served with, from its extension; nothing for an
// extension the folder does not use, which is then not served.
std::optional<std::string_view> embedded_page_type(std::string_view name);

}  // namespace ardesia
