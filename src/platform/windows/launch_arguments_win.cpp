#include "platform/windows/launch_arguments_win.h"

#include <windows.h>

#include "platform/windows/split_command_line_win.h"
#include "platform/windows/wide_text.h"

namespace ardesia::platform {

std::vector<std::string> launch_arguments() {
  std::vector<std::string> arguments;
  for (const auto& argument : split_command_line(GetCommandLineW())) {
    arguments.push_back(utf8_from_wide(argument));
  }
  return arguments;
}

}  // namespace ardesia::platform
