#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ports/notifications.h"

namespace ardesia::notifiche {

// What a toast carries with it, also into every snooze.
struct ToastData {
  std::string title;  // cut by the notification path
  std::string body;   // cut by the notification path
  std::string path;   // exactly as received
  std::string group;
  std::string id;  // exactly as received
};

// Activation arguments of the buttons.
inline constexpr std::string_view kOpenArguments = "apri";
inline constexpr std::string_view kMarkReadPrefix = "letta:";
inline constexpr std::string_view kSnoozeArguments = "dopo";
// The path that opens the Store page instead of a site page.
inline constexpr std::string_view kStorePath = "store:";

// Used when Windows refuses the app's own id (it is not registered there).
inline constexpr std::string_view kFallbackAppId =
    "{1AC14E77-02E7-4E5D-B744-2EB1AE5198B7}\\WindowsPowerShell\\v1.0\\powershell.exe";

// The path a click opens: a path starting with "/", "store:", else the
// notifications page.
std::string launch_path(std::string_view path);

// The id's ASCII letters, digits, "_" and "-", in order, at most 80 of them.
std::string clean_id(std::string_view id);

// The group's sound, or silence when no sound is allowed.
ports::ToastSound toast_sound(std::string_view group, bool sound_allowed);

// The package's "<family>!App" in a package, else the app's identifier.
std::string toast_app_id(const std::optional<std::string>& package_family,
                         std::string_view identifier);

// The Windows toast document of the toast's title, body, sound and buttons.
std::string toast_xml(const ports::Toast& toast);

// The complete toast: buttons, sound and the Windows toast document.
ports::Toast build_toast(std::string app_id, const ToastData& data, bool sound_allowed);

}  // namespace ardesia::notifiche
