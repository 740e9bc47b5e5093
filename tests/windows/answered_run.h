#pragma once

#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>

namespace ardesia::testing {

struct AnsweredRun {
  DWORD status = 0;
  std::wstring message_box_text;  // empty when none was shown
};

// Runs `program` with `tail` after its quoted path, in `current`, as a member
// would: the message box titled "Ardesia" it shows is read and answered.
// Nothing (and a test failure) when it cannot start or does not end within
// `bound_ms`; it is then ended.
std::optional<AnsweredRun> run_answering(const std::filesystem::path& program,
                                         const std::wstring& tail,
                                         const std::filesystem::path& current,
                                         DWORD bound_ms = 60'000);

}  // namespace ardesia::testing
