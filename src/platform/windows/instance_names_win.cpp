#include "platform/windows/instance_names_win.h"

#include <sddl.h>

#include "base/path_text.h"
#include "platform/windows/paths_win.h"
#include "platform/windows/pipe_owner_win.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/win_handles.h"

namespace ardesia::platform {
namespace {

// The SID in its "S-1-5-21-…" form, which fits a file and a pipe name.
// https://learn.microsoft.com/windows/win32/api/sddl/nf-sddl-convertsidtostringsidw
std::optional<std::string> sid_text(const UserSid& sid) {
  LPWSTR raw = nullptr;
  if (!ConvertSidToStringSidW(sid.get(), &raw)) return std::nullopt;
  const LocalMemory<wchar_t> text(raw);
  return utf8_from_wide(text.get());
}

}  // namespace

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
