#include "aggiornamenti/leftover_installer.h"

#include "aggiornamenti/install_record.h"

namespace ardesia::aggiornamenti {
namespace {

// The folder without a trailing separator (Windows' temporary folder has one).
std::filesystem::path plain_folder(const std::filesystem::path& folder) {
  auto normal = folder.lexically_normal();
  if (!normal.has_filename() && normal.has_relative_path()) normal = normal.parent_path();
  return normal;
}

}  // namespace

bool is_download_path(const std::filesystem::path& file, const std::filesystem::path& temp_dir) {
  const auto normal = file.lexically_normal();
  const auto folder = normal.parent_path();
  return normal.is_absolute() && normal.has_filename() && folder.has_filename() &&
         folder.parent_path() == plain_folder(temp_dir);
}

void remove_leftover_installer(const ports::Paths& paths) {
  auto record = load_install_record(paths);
  if (!record || !record->installer) return;
  const std::filesystem::path file = record->installer->lexically_normal();
  if (is_download_path(file, paths.temp_dir())) {
    std::error_code error;
    std::filesystem::remove(file, error);
    // Still running (the new version can start before its installer ends):
    // the next check tries again.
    if (std::filesystem::exists(file, error)) return;
    std::filesystem::remove(file.parent_path(), error);  // only when empty
  }
  record->installer.reset();
  save_install_record(paths, *record);
}

}  // namespace ardesia::aggiornamenti
