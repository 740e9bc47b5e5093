#include "platform/windows/pipe_owner_win.h"

#include <sddl.h>

#include "platform/windows/wide_text.h"
#include "platform/windows/win_handles.h"

namespace ardesia::platform {

std::optional<UserSid> UserSid::copy_of(PSID sid) {
  if (sid == nullptr || !IsValidSid(sid)) return std::nullopt;
  UserSid copy;
  copy.bytes_.resize(GetLengthSid(sid));
  if (!CopySid(static_cast<DWORD>(copy.bytes_.size()), copy.get(), sid)) return std::nullopt;
  return copy;
}

// https://learn.microsoft.com/windows/win32/api/sddl/nf-sddl-convertsidtostringsidw
std::optional<std::string> sid_text(const UserSid& sid) {
  LPWSTR raw = nullptr;
  if (!ConvertSidToStringSidW(sid.get(), &raw)) return std::nullopt;
  const LocalMemory<wchar_t> text(raw);
  return utf8_from_wide(text.get());
}

std::optional<UserSid> process_user(HANDLE process) {
  HANDLE raw_token = nullptr;
  if (!OpenProcessToken(process, TOKEN_QUERY, &raw_token)) return std::nullopt;
  const UniqueHandle token(raw_token);
  // First ask for the size: TOKEN_USER carries its SID right after itself.
  DWORD size = 0;
  GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
  if (size < sizeof(TOKEN_USER)) return std::nullopt;
  std::vector<BYTE> buffer(size);
  if (!GetTokenInformation(token.get(), TokenUser, buffer.data(), size, &size)) {
    return std::nullopt;
  }
  return UserSid::copy_of(reinterpret_cast<const TOKEN_USER*>(buffer.data())->User.Sid);
}

std::optional<UserSid> current_process_user() { return process_user(GetCurrentProcess()); }

namespace {

std::optional<UserSid> user_of_process(ULONG id) {
  // The least right OpenProcessToken asks for:
  // https://learn.microsoft.com/windows/win32/api/processthreadsapi/nf-processthreadsapi-openprocesstoken
  const UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id));
  if (!process.valid()) return std::nullopt;
  return process_user(process.get());
}

}  // namespace

std::optional<UserSid> pipe_server_user(HANDLE pipe) {
  ULONG server_id = 0;
  if (!GetNamedPipeServerProcessId(pipe, &server_id)) return std::nullopt;
  return user_of_process(server_id);
}

std::optional<UserSid> pipe_client_user(HANDLE pipe) {
  ULONG client_id = 0;
  if (!GetNamedPipeClientProcessId(pipe, &client_id)) return std::nullopt;
  return user_of_process(client_id);
}

bool is_members_server(const std::optional<UserSid>& server_user,
                       const std::optional<UserSid>& member) {
  return server_user && member && *server_user == *member;
}

}  // namespace ardesia::platform
