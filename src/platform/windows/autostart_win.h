#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "ports/autostart.h"

namespace ardesia::platform {

// Start at sign-in through the current user's Run value named after the
// product, `"<program>" --nascosta` (REG_SZ, the path quoted so that a folder
// with spaces stays one path).
// https://learn.microsoft.com/windows/win32/setupapi/run-and-runonce-registry-keys
//
// The entry is on when the value starts this program (the path compared as
// Windows compares file names, without regard to case; a value left by a copy
// elsewhere is not this program's entry, and enabling rewrites it), and the
// member has not switched it off in Task Manager or Settings. Those keep the
// switch in Explorer\StartupApproved\Run, a REG_BINARY value of the same name
// whose first byte is even when on (02, 06) and odd when off (03, followed by
// the time it was switched off). Microsoft does not document it; the format
// is the one observed: https://superuser.com/questions/1766797
// Enabling removes that record, so the app's own switch really turns it on;
// disabling removes both values. A value or key already gone counts as removed.
std::unique_ptr<ports::Autostart> make_run_key_autostart(const std::string& product_name,
                                                         const std::filesystem::path& program);

}  // namespace ardesia::platform
