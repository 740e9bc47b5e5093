// Stands in for the program's DLL in the launcher's tests.
#include "fake_program_module.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/windows/launch_arguments_win.h"

namespace {

std::filesystem::path own_folder() {
  HMODULE self = nullptr;
  GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCWSTR>(&own_folder), &self);
  std::wstring path(32768, L'\0');
  path.resize(GetModuleFileNameW(self, path.data(), static_cast<DWORD>(path.size())));
  return std::filesystem::path(path).parent_path();
}

// Qt's own test of whether a program changed its arguments: then it would
// decode them in the ANSI code page instead of reading the UTF-16 command line.
bool runtimes_own(int argc, char** argv) {
  if (argc != __argc || __argv == nullptr || argv[argc] != nullptr) return false;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], __argv[i]) != 0) return false;
  }
  return true;
}

}  // namespace

extern "C" __declspec(dllexport) int ardesia_program_main(int argc, char** argv) {
  std::ofstream marker(own_folder() / ardesia::testing::kFakeProgramMarker, std::ios::binary);
  // The launch as the program reads it.
  for (const auto& argument : ardesia::platform::launch_arguments()) marker << argument << '\n';
  return runtimes_own(argc, argv) ? ardesia::testing::kFakeProgramStatus : 1;
}
