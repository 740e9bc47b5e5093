#pragma once

#include <windows.h>

#include <optional>

#include "platform/windows/pipe_owner_win.h"
#include "platform/windows/win_handles.h"

namespace ardesia::platform {

// A security descriptor that lets only one user open what is made with it:
// the member's instance pipe, whose name every user of the machine can see.
// Its list is protected (nothing inherited) and names that user alone; no
// service or other account ever talks to the instance.
// https://learn.microsoft.com/windows/win32/ipc/named-pipe-security-and-access-rights
class OnlyUserSecurity {
 public:
  // Nothing when the descriptor cannot be built for `user`.
  static std::optional<OnlyUserSecurity> for_user(const UserSid& user);

  // For CreateNamedPipeW; valid as long as this object.
  SECURITY_ATTRIBUTES attributes() const {
    return {sizeof(SECURITY_ATTRIBUTES), descriptor_.get(), FALSE};
  }

 private:
  explicit OnlyUserSecurity(PSECURITY_DESCRIPTOR descriptor) : descriptor_(descriptor) {}

  LocalMemory<void> descriptor_;
};

}  // namespace ardesia::platform
