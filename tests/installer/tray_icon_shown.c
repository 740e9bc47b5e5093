// Tells the installer test whether the running program shows its icon in the
// notification area:
//   tray_icon_shown.exe <ms>
// looks, for at most <ms>, for the program's hidden tray window (class
// "ArdesiaTray-…") and asks the notification area to change its first icon
// in nothing: the notification area accepts that only for an icon it holds.
// 0: the icon is there; 1: no tray window or no icon in time.
#include <stdlib.h>
#include <wchar.h>
#include <windows.h>
#include <shellapi.h>

static BOOL CALLBACK holds_icon(HWND window, LPARAM found) {
  wchar_t class_name[64];
  if (GetClassNameW(window, class_name, 64) == 0) return TRUE;
  if (wcsncmp(class_name, L"ArdesiaTray-", wcslen(L"ArdesiaTray-")) != 0) return TRUE;
  NOTIFYICONDATAW data;
  ZeroMemory(&data, sizeof data);
  data.cbSize = sizeof data;
  data.hWnd = window;
  data.uID = 1;  // the program numbers its icons from 1
  if (Shell_NotifyIconW(NIM_MODIFY, &data)) {
    *(BOOL*)found = TRUE;
    return FALSE;
  }
  return TRUE;
}

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  const DWORD limit = (DWORD)wcstoul(argv[1], NULL, 10);
  const ULONGLONG start = GetTickCount64();
  do {
    BOOL found = FALSE;
    EnumWindows(holds_icon, (LPARAM)&found);
    if (found) return 0;
    Sleep(100);
  } while (GetTickCount64() - start < limit);
  return 1;
}
