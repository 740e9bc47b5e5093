#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace ardesia::platform {

// A user's security identifier, copied out of the token or buffer that held it.
class UserSid {
 public:
  // nullopt when `sid` is null or not a valid SID.
  static std::optional<UserSid> copy_of(PSID sid);

  PSID get() const { return const_cast<BYTE*>(bytes_.data()); }
  bool operator==(const UserSid& other) const { return EqualSid(get(), other.get()) != FALSE; }

 private:
  std::vector<BYTE> bytes_;
};

// A SID in its "S-1-5-21-…" form, which fits a file name, a pipe name and a
// security descriptor's text.
std::optional<std::string> sid_text(const UserSid& sid);

// The user a process runs as; nullopt when its token cannot be read.
std::optional<UserSid> process_user(HANDLE process);
std::optional<UserSid> current_process_user();

// The user of the process that created the server end of `pipe` (a client
// handle); nullopt when that process or its token cannot be reached.
std::optional<UserSid> pipe_server_user(HANDLE pipe);

// The user of the process at the client end of `pipe` (a server handle);
// nullopt when that process or its token cannot be reached.
std::optional<UserSid> pipe_client_user(HANDLE pipe);

// Whether a pipe server may hear the member: only when it runs as the member.
// A server whose user cannot be established is refused.
bool is_members_server(const std::optional<UserSid>& server_user,
                       const std::optional<UserSid>& member);

}  // namespace ardesia::platform
