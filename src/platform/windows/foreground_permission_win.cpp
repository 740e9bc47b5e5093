#include "platform/windows/foreground_permission_win.h"

namespace ardesia::platform {

DWORD allow_foreground_for_pipe_server(HANDLE pipe) {
  ULONG server = 0;
  const DWORD process = GetNamedPipeServerProcessId(pipe, &server) ? server : ASFW_ANY;
  // Refused when this process may not take the foreground itself: then
  // neither may the instance, and nothing else would help.
  AllowSetForegroundWindow(process);
  return process;
}

}  // namespace ardesia::platform
