#pragma once

#include <vector>

#include "shell/taskbar.h"

namespace ardesia::platform {

// Replaces the program's jump-list tasks through ICustomDestinationList; any
// failing step abandons the new list, so the one Windows had stays. No
// application id is set on the list: it belongs to the process's.
bool write_jump_list(const std::vector<shell::JumpTask>& tasks);

}  // namespace ardesia::platform
