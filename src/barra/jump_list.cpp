#include "barra/jump_list.h"

#include <system_error>

#include "lib/app.h"

namespace ardesia::barra {
namespace {

std::filesystem::path icon_for(const std::filesystem::path& program, std::string_view file) {
  if (!program.has_parent_path()) return program;
  const std::filesystem::path icon = program.parent_path() / kJumpIconFolder / file;
  std::error_code error;
  return std::filesystem::is_regular_file(icon, error) ? icon : program;
}

}  // namespace

const std::vector<JumpTaskEntry>& jump_task_table() {
  static const std::vector<JumpTaskEntry> table = {
      {"Giochi del giorno", "ardesia://quiz/", "giochi.ico"},
      {"Classifiche", "ardesia://classifiche/", "classifiche.ico"},
      {"Il mio profilo", "ardesia://profilo/", "profilo.ico"},
      {"Notifiche", "ardesia://notifications/", "notifiche.ico"},
  };
  return table;
}

std::vector<ports::JumpTask> jump_tasks(const std::filesystem::path& program) {
  std::vector<ports::JumpTask> tasks;
  for (const JumpTaskEntry& entry : jump_task_table()) {
    tasks.push_back({std::string(entry.title), std::string(entry.link), program,
                     icon_for(program, entry.icon_file)});
  }
  return tasks;
}

void setup_jump_list(App& app) {
  const std::optional<std::filesystem::path> program = app.ports.paths.executable();
  if (!program) return;
  app.ports.taskbar.set_jump_list(jump_tasks(*program));
}

}  // namespace ardesia::barra
