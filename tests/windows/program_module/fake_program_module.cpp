// Stands in for the program's DLL in the launcher's tests.
#include "fake_program_module.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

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

}  // namespace

extern "C" __declspec(dllexport) int ardesia_program_main(int argc, char** argv) {
  std::ofstream marker(own_folder() / ardesia::testing::kFakeProgramMarker, std::ios::binary);
  for (int i = 0; i < argc; ++i) marker << argv[i] << '\n';
  return argv[argc] == nullptr ? ardesia::testing::kFakeProgramStatus : 1;
}
