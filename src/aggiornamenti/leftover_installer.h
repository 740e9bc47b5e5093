#pragma once

#include <filesystem>

#include "ports/paths.h"

namespace ardesia::aggiornamenti {

// Windows keeps the file of a running program: the installer an update
// started still runs from its download when the app exits, so the download
// cannot be removed with the install step. Its path then goes into the
// install record, and a later check removes it.

// Removes the installer the last update left behind, with its private folder
// once empty; the record forgets it once it is gone. A path that is no
// download (a file of its own folder right under the temporary folder) is
// forgotten without being touched.
void remove_leftover_installer(const ports::Paths& paths);

// Whether `file` lies where downloads go: alone in a folder of its own right
// under `temp_dir`.
bool is_download_path(const std::filesystem::path& file, const std::filesystem::path& temp_dir);

}  // namespace ardesia::aggiornamenti
