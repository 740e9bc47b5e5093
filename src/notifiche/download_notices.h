#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ports/notifications.h"

namespace ardesia::notifiche {

// Arguments of the button that opens the folder of a saved download.
inline constexpr std::string_view kOpenFolderArguments = "cartella";

// What the member hears about a download they started. These skip the
// notification path's gates: the member asked for the download.
ports::Toast download_saved_toast(std::string app_id, std::string_view file_name,
                                  std::string_view folder_name);
ports::Toast download_failed_toast(std::string app_id, std::string_view file_name);
// The download folder (its whole path, so the member can find it) cannot be
// made or written to.
ports::Toast download_refused_toast(std::string app_id, std::string_view file_name,
                                    std::string_view folder);

// The title of the window whose page is downloading `file_name`, while it
// does: `base` with the name and, when the size is known, the share received.
std::string download_progress_title(std::string_view base, std::string_view file_name,
                                    std::int64_t received, std::int64_t total);

}  // namespace ardesia::notifiche
