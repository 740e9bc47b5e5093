#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace ardesia {

// The name a download is saved under, from the name the site suggests: its
// last path part, without leading dots or spaces (no hidden files), and
// "download" when nothing is left.
std::string download_file_name(std::string_view suggested);

// `name`, or "name (1).ext", "name (2).ext"… : the first one not `taken`, so
// a download never replaces a file. Empty when a thousand are all taken.
std::string unique_file_name(const std::string& name,
                             const std::function<bool(const std::string&)>& taken);

}  // namespace ardesia
