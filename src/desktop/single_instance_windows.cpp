#include <QLocalSocket>

#include "platform/windows/foreground_permission_win.h"
#include "platform/windows/instance_names_win.h"
#include "platform/windows/launch_arguments_win.h"
#include "shell/qt/single_instance_qt.h"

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

// On Windows a local socket is a named pipe, and its descriptor the pipe's handle.
void before_hand_over(const QLocalSocket& connection) {
  platform::allow_foreground_for_pipe_server(
      reinterpret_cast<HANDLE>(connection.socketDescriptor()));
}

}  // namespace ardesia::qt
