// Stands in for an update installer in the tests. It writes the arguments it
// was started with, as a Windows program reads them (CommandLineToArgvW), and
// then its current folder to its own path + ".args" (UTF-16, one per line,
// whole once it is there),
// and waits, if asked, until the event named by ARDESIA_STANDIN_HOLD is set.
#include <windows.h>

#include <shellapi.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/windows/win_handles.h"

namespace {

std::wstring variable(const wchar_t* name) {
  std::wstring value(32767, L'\0');
  const DWORD length =
      GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
  value.resize(length < value.size() ? length : 0);
  return value;
}

std::wstring own_path() {
  std::wstring path(32767, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  return path;
}

std::wstring current_folder() {
  std::wstring folder(32767, L'\0');
  folder.resize(GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data()));
  return folder;
}

}  // namespace

int main() {
  int count = 0;
  const ardesia::platform::LocalMemory<LPWSTR> arguments(
      CommandLineToArgvW(GetCommandLineW(), &count));
  std::wstring record;
  for (int i = 0; arguments && i < count; ++i) record += std::wstring(arguments.get()[i]) + L"\n";
  record += current_folder();
  // Written beside and moved into place: the test reads the record as soon as
  // it is there, so it is never there half written.
  const std::wstring args = own_path() + L".args";
  std::ofstream(std::filesystem::path(args + L".part"), std::ios::binary)
      .write(reinterpret_cast<const char*>(record.data()),
             static_cast<std::streamsize>(record.size() * sizeof(wchar_t)));
  MoveFileExW((args + L".part").c_str(), args.c_str(), MOVEFILE_REPLACE_EXISTING);

  if (const std::wstring hold = variable(L"ARDESIA_STANDIN_HOLD"); !hold.empty()) {
    const ardesia::platform::UniqueHandle event(OpenEventW(SYNCHRONIZE, FALSE, hold.c_str()));
    if (event.valid()) WaitForSingleObject(event.get(), 60000);
  }
  return 0;
}
