// Serves the named pipe given as its one argument to a single client, then
// ends once that client has gone: a pipe server in a process of its own.
#include <windows.h>

#include <shellapi.h>

#include "platform/windows/win_handles.h"

int main() {
  int count = 0;
  const ardesia::platform::LocalMemory<LPWSTR> arguments(
      CommandLineToArgvW(GetCommandLineW(), &count));
  if (!arguments || count != 2) return 2;
  const ardesia::platform::UniqueHandle pipe(CreateNamedPipeW(
      arguments.get()[1], PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 1, 64, 64, 0, nullptr));
  if (!pipe.valid()) return 3;
  if (!ConnectNamedPipe(pipe.get(), nullptr) && GetLastError() != ERROR_PIPE_CONNECTED) return 4;
  char received = 0;
  DWORD read = 0;
  // Returns once the client has closed its end.
  while (ReadFile(pipe.get(), &received, 1, &read, nullptr)) {
  }
  return 0;
}
