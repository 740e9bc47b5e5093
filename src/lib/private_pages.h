#pragma once

#include <string_view>

namespace ardesia {

// Pages of the member's private and staff areas, which the app never names
// to Discord and never stores as the page to reopen. A path is private when
// any common way of reading it (as written, or percent-decoded once or more;
// with "\" as a separator or not; with ";" parameters cut off or not; with
// "." and ".." resolved or not; with "?" and "#" ending it or not) puts it
// under a private prefix: ASCII case ignored, empty segments skipped, the
// prefix matched as whole segments.
bool is_private_page(std::string_view path);

}  // namespace ardesia
