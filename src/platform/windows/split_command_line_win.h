#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ardesia::platform {

// Put right after the program in a command that carries outside text (the
// link clicked for a URL scheme): everything after it is one argument, taken
// as written. Windows puts the link in the command as it is, so a quote in it
// would otherwise end "%1" and start arguments of the link's choosing.
// https://learn.microsoft.com/previous-versions/windows/internet-explorer/ie-developer/platform-apis/aa767914(v=vs.85)
inline constexpr std::wstring_view kSingleArgumentSwitch = L"--single-argument";

// A command line's arguments, the program first. The program runs up to the
// next quote when it starts with one, else up to the first blank, as Windows
// reads it. After the program, " --single-argument " gives the rest as one
// argument (the switch itself is dropped); any other command line is split
// as CommandLineToArgvW splits it. An empty line has no arguments.
// https://learn.microsoft.com/windows/win32/api/shellapi/nf-shellapi-commandlinetoargvw
std::vector<std::wstring> split_command_line(std::wstring_view line);

}  // namespace ardesia::platform
