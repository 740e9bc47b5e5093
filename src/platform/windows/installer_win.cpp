#include "platform/windows/installer_win.h"

#include <windows.h>

#include "platform/windows/command_line_win.h"
#include "platform/windows/win_handles.h"

namespace ardesia::platform {
namespace {

// The Windows program (and its installer) is built for x86_64 only.
constexpr const char* kUpdateTarget = "windows-x86_64";

// Starts the verified file itself, never through the shell's file
// associations. It inherits none of the app's handles, and runs in its own
// folder rather than the app's current one (often the program folder, which
// it must be free to replace).
bool start_installer(const std::filesystem::path& file) {
  const std::wstring arguments[] = {WindowsInstaller::kPassiveSwitch};
  std::wstring line = command_line(file.native(), arguments);
  const std::wstring folder = file.parent_path().native();
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(file.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      folder.empty() ? nullptr : folder.c_str(), &startup, &started)) {
    return false;
  }
  const UniqueHandle process(started.hProcess);
  const UniqueHandle thread(started.hThread);
  return true;
}

}  // namespace

std::string WindowsInstaller::update_target() const { return kUpdateTarget; }

void WindowsInstaller::install(const std::filesystem::path& file,
                               std::function<void(bool ok)> done) {
  const bool started = start_installer(file);
  ui_.post([done = std::move(done), started] { done(started); });
}

}  // namespace ardesia::platform
