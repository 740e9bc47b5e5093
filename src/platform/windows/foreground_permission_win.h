#pragma once

#include <windows.h>

namespace ardesia::platform {

// A later launch hands its arguments to the running instance, which then
// brings its window forward. Windows refuses that to a process in the
// background unless the process the user just started lets it: this gives the
// right to the server of `pipe` (the client end of the connection to it), or
// to any process when the server cannot be named. Returns the process id given
// the right, or ASFW_ANY.
// https://learn.microsoft.com/windows/win32/api/winuser/nf-winuser-allowsetforegroundwindow
DWORD allow_foreground_for_pipe_server(HANDLE pipe);

}  // namespace ardesia::platform
