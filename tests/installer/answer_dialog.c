// Starts a program as a member would and answers the message box it shows,
// for the installer test's check of the installed program:
//   answer_dialog.exe <ms> <text file> <program>
// waits at most <ms> for the program's visible window titled "Ardesia",
// writes that message box's text to the text file (UTF-8), presses OK, and
// ends with the program's exit status. 90: the program ended without a box;
// 91: it did not end in time (it is then ended); 92: it could not be started.
#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>
#include <windows.h>

struct search {
  DWORD process_id;
  HWND found;
};

static BOOL CALLBACK find_box(HWND window, LPARAM data) {
  struct search* wanted = (struct search*)data;
  DWORD owner = 0;
  wchar_t title[16];
  title[0] = L'\0';
  GetWindowThreadProcessId(window, &owner);
  GetWindowTextW(window, title, 16);
  if (owner != wanted->process_id || !IsWindowVisible(window) || wcscmp(title, L"Ardesia") != 0) {
    return TRUE;
  }
  wanted->found = window;
  return FALSE;
}

static void write_text(const wchar_t* file, HWND box) {
  wchar_t text[2048];
  char utf8[8192];
  text[0] = L'\0';
  // A message box's text is its static control with the id 0xFFFF.
  GetDlgItemTextW(box, 0xFFFF, text, 2048);
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, NULL, NULL);
  HANDLE out = CreateFileW(file, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
  if (out == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  if (size > 1) WriteFile(out, utf8, (DWORD)(size - 1), &written, NULL);
  CloseHandle(out);
}

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) return 2;
  const DWORD limit = (DWORD)wcstoul(argv[1], NULL, 10);
  wchar_t command[MAX_PATH + 3];
  if (swprintf(command, MAX_PATH + 3, L"\"%ls\"", argv[3]) < 0) return 2;
  STARTUPINFOW startup;
  ZeroMemory(&startup, sizeof startup);
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process;
  ZeroMemory(&process, sizeof process);
  if (!CreateProcessW(argv[3], command, NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process)) {
    return 92;
  }
  CloseHandle(process.hThread);
  BOOL answered = FALSE;
  const ULONGLONG start = GetTickCount64();
  while (WaitForSingleObject(process.hProcess, 100) == WAIT_TIMEOUT) {
    if (GetTickCount64() - start > limit) {
      TerminateProcess(process.hProcess, 91);
      CloseHandle(process.hProcess);
      return 91;
    }
    struct search search;
    search.process_id = process.dwProcessId;
    search.found = NULL;
    EnumWindows(find_box, (LPARAM)&search);
    if (search.found != NULL && !answered) {
      write_text(argv[2], search.found);
      PostMessageW(search.found, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
      answered = TRUE;
    }
  }
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hProcess);
  return answered ? (int)status : 90;
}
