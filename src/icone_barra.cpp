// Writes the jump-list pictures as icon files into the folder given, which
// the packaging installs as "icone-barra" beside the program.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "barra/ico_file.h"
#include "barra/jump_icons.h"
#include "barra/jump_list.h"
#include "base/path_text.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "uso: icone_barra <cartella>\n";
    return 2;
  }
  const std::filesystem::path folder(argv[1]);
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  for (const auto& task : ardesia::barra::jump_task_table()) {
    const auto bytes = ardesia::barra::ico_file(ardesia::barra::jump_icon(task.icon_file));
    std::ofstream file(folder / task.icon_file, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
      std::cerr << "icone_barra: " << ardesia::utf8_from_path(folder / task.icon_file) << " non scritto\n";
      return 1;
    }
  }
  return 0;
}
