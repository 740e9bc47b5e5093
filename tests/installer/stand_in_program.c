// Stands in for ardesia.exe in the installer test: a GUI-subsystem program
// that notes each start in the file named by ARDESIA_STAND_IN_LOG and, given
// "--resta <ms>", keeps running (and its image mapped) that long.
#include <stdlib.h>
#include <wchar.h>
#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, PWSTR command_line, int show) {
  (void)instance;
  (void)previous;
  (void)show;
  wchar_t log_path[MAX_PATH];
  if (GetEnvironmentVariableW(L"ARDESIA_STAND_IN_LOG", log_path, MAX_PATH) > 0) {
    HANDLE log = CreateFileW(log_path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                             OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (log != INVALID_HANDLE_VALUE) {
      DWORD written = 0;
      WriteFile(log, "avviato\n", 8, &written, NULL);
      CloseHandle(log);
    }
  }
  const wchar_t* stay = wcsstr(command_line, L"--resta ");
  if (stay != NULL) Sleep((DWORD)wcstoul(stay + 8, NULL, 10));
  return 0;
}
