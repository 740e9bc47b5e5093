#pragma once

#include <vector>

#include "ports/taskbar.h"

namespace ardesia::platform {

// Replaces the program's jump-list tasks through ICustomDestinationList; any
// failing step abandons the new list, so the one Windows had stays. No
// application id is set on the list: it belongs to the process's.
bool write_jump_list(const std::vector<ports::JumpTask>& tasks);

}  // namespace ardesia::platform
