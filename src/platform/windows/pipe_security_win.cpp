#include "platform/windows/pipe_security_win.h"

#include <sddl.h>

#include <string>

#include "platform/windows/wide_text.h"

namespace ardesia::platform {

std::optional<OnlyUserSecurity> OnlyUserSecurity::for_user(const UserSid& user) {
  const auto sid = sid_text(user);
  if (!sid) return std::nullopt;
  // "D:P": a protected access list; "(A;;GA;;;<sid>)": all access, to the user.
  // https://learn.microsoft.com/windows/win32/secauthz/security-descriptor-string-format
  const std::wstring text = L"D:P(A;;GA;;;" + wide_from_utf8(*sid) + L")";
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(text.c_str(), SDDL_REVISION_1,
                                                            &descriptor, nullptr)) {
    return std::nullopt;
  }
  return OnlyUserSecurity(descriptor);
}

}  // namespace ardesia::platform
