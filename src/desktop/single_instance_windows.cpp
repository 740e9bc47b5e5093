#include <QLocalSocket>

#include "platform/windows/foreground_permission_win.h"
#include "platform/windows/instance_names_win.h"
#include "platform/windows/launch_arguments_win.h"
#include "platform/windows/pipe_owner_win.h"
#include "platform/qt/single_instance_qt.h"

namespace ardesia::qt {

// Per user and per session: the pipe's name is seen machine-wide. A process
// whose user cannot be read gets no place, and its launch stops unreached.
InstancePlace instance_place(const std::string& identifier) {
  const auto names = platform::instance_names(identifier);
  if (!names) return {};
  return {QString::fromStdString(names->lock_file), QString::fromStdString(names->server_name)};
}

// argv went through the ANSI code page: read the UTF-16 command line instead.
Launch this_launch(int, char**) { return launch_here(platform::launch_arguments()); }

// On Windows a local socket is a named pipe, and its descriptor the pipe's
// handle. Pipe names are machine-wide: another user could have made ours first,
// and must not be handed the member's link.
bool ready_to_hand_over(const QLocalSocket& connection) {
  const auto pipe = reinterpret_cast<HANDLE>(connection.socketDescriptor());
  if (!platform::is_members_server(platform::pipe_server_user(pipe),
                                   platform::current_process_user())) {
    return false;
  }
  platform::allow_foreground_for_pipe_server(pipe);
  return true;
}

}  // namespace ardesia::qt
