#pragma once

#include <string>
#include <vector>

namespace ardesia::platform {

// This process's command line split the way the program's own commands are
// written (split_command_line_win.h), in UTF-8, the program first. main's argv
// goes through the ANSI code page and would mangle a link or a path such as
// "C:\Users\Niccolò".
std::vector<std::string> launch_arguments();

}  // namespace ardesia::platform
