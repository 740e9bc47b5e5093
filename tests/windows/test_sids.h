#pragma once

#include <windows.h>
// After windows.h, whose types it uses.
#include <sddl.h>

#include <stdexcept>

#include "platform/windows/pipe_owner_win.h"
#include "platform/windows/win_handles.h"

namespace ardesia::testing {

// A SID from its text form ("S-1-5-21-..."), for users this machine does not have.
inline platform::UserSid sid_from_text(const wchar_t* text) {
  PSID raw = nullptr;
  if (!ConvertStringSidToSidW(text, &raw)) throw std::invalid_argument("not a SID");
  const platform::LocalMemory<void> owned(raw);
  return platform::UserSid::copy_of(raw).value();
}

// A user account of a machine other than this one.
inline platform::UserSid another_user() { return sid_from_text(L"S-1-5-21-1-2-3-1001"); }

}  // namespace ardesia::testing
