#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "ports/scheme_registration.h"

namespace ardesia::platform {

// Registers a URL scheme for the current user under HKCU\Software\Classes\<scheme>:
// "URL:<product> Protocol" as the default value, an empty "URL Protocol"
// value, the program's first icon as DefaultIcon, and shell\open\command
// `"<program>" --single-argument %1`, so that the whole link reaches the
// program as one argument whatever it holds (see split_command_line_win.h).
// Then tells the shell that associations changed.
// https://learn.microsoft.com/previous-versions/windows/internet-explorer/ie-developer/platform-apis/aa767914(v=vs.85)
//
// Only a plain scheme name (a letter, then letters, digits, "+", "-", ".";
// RFC 3986 section 3.1) is registered, so nothing is ever written outside
// Classes\<scheme>; any other name is refused before anything is written.
std::unique_ptr<ports::SchemeRegistration> make_registry_scheme_registration(
    const std::string& product_name, const std::filesystem::path& program);

}  // namespace ardesia::platform
