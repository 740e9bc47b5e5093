// Tells the installer test whether the program holds its global hot keys:
//   hotkeys_taken.exe
// tries to register Ctrl+Alt+M and Ctrl+Alt+V itself. 0: another program
// holds both; 1: one of them was free; 2: the system refused for another reason.
#include <windows.h>

int wmain(void) {
  const UINT keys[] = {'M', 'V'};
  for (int i = 0; i < 2; ++i) {
    if (RegisterHotKey(NULL, i + 1, MOD_CONTROL | MOD_ALT | MOD_NOREPEAT, keys[i])) {
      UnregisterHotKey(NULL, i + 1);
      return 1;
    }
    if (GetLastError() != ERROR_HOTKEY_ALREADY_REGISTERED) return 2;
  }
  return 0;
}
