// Keeps Wine's desktop up while a test ring runs:
//   wine_desktop_keeper.exe <ms> <ready file>
// Wine's desktop process (explorer.exe /desktop) ends a few seconds after the
// last window of the prefix goes, and the next program to make a window then
// waits about ten seconds for a new one, racing it as it starts; tests that
// start and end side by side keep crossing those gaps. One hidden window held
// here for the whole run keeps the desktop from ending. The ready file is
// written once the window exists; the keeper ends after <ms> at most, or when
// the ready file is removed.
#include <stdlib.h>
#include <wchar.h>
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 2;
  const DWORD limit = (DWORD)wcstoul(argv[1], NULL, 10);
  HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, NULL,
                                NULL, GetModuleHandleW(NULL), NULL);
  if (window == NULL) return 1;
  HANDLE ready = CreateFileW(argv[2], GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, NULL);
  if (ready == INVALID_HANDLE_VALUE) return 1;
  CloseHandle(ready);
  const ULONGLONG start = GetTickCount64();
  while (GetFileAttributesW(argv[2]) != INVALID_FILE_ATTRIBUTES &&
         GetTickCount64() - start < limit) {
    MSG message;
    while (PeekMessageW(&message, NULL, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    MsgWaitForMultipleObjects(0, NULL, FALSE, 200, QS_ALLINPUT);
  }
  DestroyWindow(window);
  return 0;
}
