#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "ports/taskbar.h"

namespace ardesia {
class App;
}

namespace ardesia::barra {

// The folder beside the program that holds the jump-list icons.
inline constexpr std::string_view kJumpIconFolder = "icone-barra";

struct JumpTaskEntry {
  std::string_view title;
  std::string_view link;       // the program's only argument
  std::string_view icon_file;  // in kJumpIconFolder
};

// The four tasks, in the order the jump list shows them.
const std::vector<JumpTaskEntry>& jump_task_table();

// The tasks for the program at `program`: each takes its icon from the icon
// folder when that file exists, else the program's own icon.
std::vector<ports::JumpTask> jump_tasks(const std::filesystem::path& program);

// Setup step, right after the main window: replaces the jump list. Without a
// known program path nothing happens; a failure leaves the old list.
void setup_jump_list(App& app);

}  // namespace ardesia::barra
