#pragma once

#include <string>
#include <string_view>

#include "base/launch_message.h"
#include "platform/windows/pipe_io_win.h"

namespace ardesia::platform {

// The pipe Qt's local server listens on for `server_name`: Qt puts
// "\\.\pipe\" before a name that does not start with it.
std::wstring local_server_pipe(std::string_view server_name);

// One attempt to hand a launch frame to the instance listening on `pipe` (a
// full pipe path), with no Qt, so that a later launch can end before the
// program is loaded. Every instance of the pipe taken: it waits for one until
// the deadline. A server that does not run as this process's user is refused.
Handover hand_over_to_pipe(const std::wstring& pipe, std::string_view frame, Deadline deadline);

// The same to the instance of `identifier` for this process's user and
// session; NoServer when its pipe cannot be named.
Handover hand_over_to_instance(std::string_view identifier, std::string_view frame,
                               Deadline deadline);

}  // namespace ardesia::platform
