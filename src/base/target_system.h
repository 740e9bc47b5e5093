#pragma once

#include <string>
#include <string_view>

namespace ardesia {

// The operating system this build runs on, as the site and the crash record
// name it: "linux" or "windows". Fixed by the build, not asked at run time.
std::string_view target_os();

// The quick menu's label for the start-at-sign-in switch on that system.
std::string sign_in_start_label(std::string_view os);

}  // namespace ardesia
