#include "platform/windows/instance_names_win.h"

#include "base/path_text.h"
#include "platform/windows/paths_win.h"
#include "platform/windows/pipe_owner_win.h"

namespace ardesia::platform {

InstanceNames instance_names_for(std::string_view identifier, std::string_view user_sid,
                                 DWORD session, const std::filesystem::path& lock_folder) {
  const std::string base =
      std::string(identifier) + "-" + std::string(user_sid) + "-" + std::to_string(session);
  return {utf8_from_path(lock_folder / path_from_utf8(base + ".lock")), base};
}

std::optional<InstanceNames> instance_names(std::string_view identifier) {
  const auto user = current_process_user();
  if (!user) return std::nullopt;
  const auto sid = sid_text(*user);
  DWORD session = 0;
  if (!sid || !ProcessIdToSessionId(GetCurrentProcessId(), &session)) return std::nullopt;
  const auto folder = temp_folder_path();
  if (!folder) return std::nullopt;
  return instance_names_for(identifier, *sid, session, *folder);
}

}  // namespace ardesia::platform
