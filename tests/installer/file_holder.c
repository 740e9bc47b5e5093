// Stands in for another program that keeps a file open (a virus scanner, a
// helper still running) in the installer test:
//   file_holder.exe <ms> <ready file> <held file>
// opens the held file (made if missing) with no sharing, so it can be neither
// written nor removed by anyone else, writes the ready file, and keeps the
// held file open until the ready file is removed, for at most <ms>.
#include <stdlib.h>
#include <wchar.h>
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) return 2;
  const DWORD limit = (DWORD)wcstoul(argv[1], NULL, 10);
  HANDLE held = CreateFileW(argv[3], GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, NULL);
  if (held == INVALID_HANDLE_VALUE) return 1;
  HANDLE ready = CreateFileW(argv[2], GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, NULL);
  if (ready == INVALID_HANDLE_VALUE) return 1;
  CloseHandle(ready);
  const ULONGLONG start = GetTickCount64();
  while (GetFileAttributesW(argv[2]) != INVALID_FILE_ATTRIBUTES &&
         GetTickCount64() - start < limit) {
    Sleep(50);
  }
  CloseHandle(held);
  return 0;
}
