// Process entry on Windows. A later launch hands its arguments to the running
// instance and ends before the program and the web engine's DLLs are loaded:
// that loading is most of what a launch costs. Any other launch loads the
// program (ARDESIA_PROGRAM_MODULE, beside this file, with the Qt DLLs), which
// makes the whole single-instance claim.
#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>

#include "lib/config.h"
#include "base/launch_handover.h"
#include "base/timeline.h"
#include "platform/windows/instance_handover_win.h"
#include "platform/windows/launch_arguments_win.h"
#include "platform/windows/paths_win.h"

namespace {

using namespace ardesia;

constexpr wchar_t kProgramModule[] = L"" ARDESIA_PROGRAM_MODULE;

// A program with no console says why it cannot start in a box of its own, as
// Windows itself does for a missing DLL; nobody would read its error output.
int cannot_start(const std::wstring& reason) {
  const std::wstring text = L"Ardesia non si avvia: " + reason +
                            L"\n\nReinstalla Ardesia dal sito per ripristinare i suoi file.";
  MessageBoxW(nullptr, text.c_str(), L"Ardesia", MB_OK | MB_ICONERROR);
  return 1;
}

// The program gets the C runtime's own arguments untouched: only then does Qt
// read the UTF-16 command line (as the program reads its launch) instead of
// decoding argv in the ANSI code page.
int run_program(int argc, char** argv) {
  const auto launcher = platform::module_file_path();
  if (!launcher) return cannot_start(L"il percorso del programma \u00E8 illeggibile.");
  const std::filesystem::path module = launcher->parent_path() / kProgramModule;
  // The full path, and its folder searched first for the DLLs it needs (Qt's).
  // Loaded for the rest of the process: the program's threads outlive its entry.
  const HMODULE program = LoadLibraryExW(module.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (program == nullptr) {
    const DWORD error = GetLastError();
    return cannot_start(error == ERROR_MOD_NOT_FOUND && !std::filesystem::exists(module)
                            ? std::wstring(L"manca ") + kProgramModule + L"."
                            : std::wstring(L"non si carica ") + kProgramModule + L" (errore " +
                                  std::to_wstring(error) + L").");
  }
  using Entry = int (*)(int, char**);
  const auto entry = reinterpret_cast<Entry>(
      reinterpret_cast<void*>(GetProcAddress(program, "ardesia_program_main")));
  if (entry == nullptr) {
    return cannot_start(std::wstring(kProgramModule) + L" non \u00E8 il programma di Ardesia.");
  }
  return entry(argc, argv);
}

}  // namespace

int main(int argc, char** argv) {
  timeline_mark("main");
  const auto handed_over = settle_launch_early(
      platform::launch_arguments(),
      [](std::string_view frame, std::chrono::steady_clock::time_point deadline) {
        return platform::hand_over_to_instance(Config{}.identifier, frame, deadline);
      });
  if (handed_over) {
    timeline_mark("handed over");
    return *handed_over;
  }
  return run_program(argc, argv);
}
