#include "windows/answered_run.h"

#include <gtest/gtest.h>

#include "platform/windows/win_handles.h"

namespace ardesia::testing {
namespace {

// The process's visible top-level window titled "Ardesia", if any.
HWND message_box_of(DWORD process_id) {
  struct Search {
    DWORD process_id;
    HWND found = nullptr;
  } search{process_id};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto& wanted = *reinterpret_cast<Search*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        wchar_t title[16] = {};
        GetWindowTextW(window, title, 16);
        if (owner != wanted.process_id || !IsWindowVisible(window) ||
            std::wstring(title) != L"Ardesia") {
          return TRUE;
        }
        wanted.found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace

std::optional<AnsweredRun> run_answering(const std::filesystem::path& program,
                                         const std::wstring& tail,
                                         const std::filesystem::path& current, DWORD bound_ms) {
  std::wstring command = L"\"" + program.wstring() + L"\" " + tail;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      current.c_str(), &startup, &process)) {
    ADD_FAILURE() << "cannot start " << program << ": " << GetLastError();
    return std::nullopt;
  }
  const platform::UniqueHandle child(process.hProcess);
  const platform::UniqueHandle thread(process.hThread);
  AnsweredRun run;
  const ULONGLONG start = GetTickCount64();
  while (WaitForSingleObject(child.get(), 100) == WAIT_TIMEOUT) {
    if (GetTickCount64() - start > bound_ms) {
      TerminateProcess(child.get(), 99);
      WaitForSingleObject(child.get(), 5'000);
      ADD_FAILURE() << program << " did not end";
      return std::nullopt;
    }
    const HWND box = message_box_of(process.dwProcessId);
    if (box == nullptr) continue;
    // A message box's text is its static control with the id 0xFFFF.
    wchar_t text[2048] = {};
    GetDlgItemTextW(box, 0xFFFF, text, 2048);
    if (text[0] == L'\0') continue;  // not drawn yet
    run.message_box_text = text;
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  }
  GetExitCodeProcess(child.get(), &run.status);
  return run;
}

}  // namespace ardesia::testing
