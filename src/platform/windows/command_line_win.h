#pragma once

#include <span>
#include <string>
#include <string_view>

namespace ardesia::platform {

// One argument written so that CommandLineToArgvW and the C runtime read it
// back unchanged: quoted when it is empty or holds a space, tab, new line or
// quote; backslashes doubled only where they precede a quote.
// https://learn.microsoft.com/cpp/c-language/parsing-c-command-line-arguments
std::wstring quote_argument(std::wstring_view argument);

// A whole command line: the program path in quotes (read up to the next quote,
// with no escapes; a path cannot hold one), then the arguments quoted as above.
std::wstring command_line(std::wstring_view program, std::span<const std::wstring> arguments);

}  // namespace ardesia::platform
