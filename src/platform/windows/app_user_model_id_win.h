#pragma once

#include <string_view>

namespace ardesia::platform {

// Names this process to the shell: the taskbar groups its windows, and pins,
// the jump list and toasts belong to it, under this id instead of the
// program's path. Call before the first window exists. False when refused
// (Windows takes at most 128 characters, no spaces).
// https://learn.microsoft.com/windows/win32/shell/appids
bool set_process_app_user_model_id(std::string_view app_id);

}  // namespace ardesia::platform
