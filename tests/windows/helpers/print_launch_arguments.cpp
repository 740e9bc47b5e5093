// Writes its own launch arguments, as the program reads them, to the file
// named by ARDESIA_ARGUMENTS_FILE: one JSON array of UTF-8 strings.
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/json.h"
#include "platform/windows/launch_arguments_win.h"

int main() {
  wchar_t file[MAX_PATH + 1];
  const DWORD length = GetEnvironmentVariableW(L"ARDESIA_ARGUMENTS_FILE", file, MAX_PATH + 1);
  if (length == 0 || length > MAX_PATH) return 2;
  std::ofstream out(std::filesystem::path(std::wstring(file, length)), std::ios::binary);
  out << ardesia::Json(ardesia::platform::launch_arguments()).dump();
  return out ? 0 : 3;
}
