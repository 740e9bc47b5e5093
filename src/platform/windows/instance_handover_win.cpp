#include "platform/windows/instance_handover_win.h"

#include <cstdint>
#include <span>

#include "platform/windows/foreground_permission_win.h"
#include "platform/windows/instance_names_win.h"
#include "platform/windows/pipe_owner_win.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/win_handles.h"

namespace ardesia::platform {
namespace {

constexpr std::wstring_view kPipeFolder = L"\\\\.\\pipe\\";

// The client end of the pipe; none when nobody listens or no instance of it
// came free before the deadline.
// https://learn.microsoft.com/windows/win32/ipc/named-pipe-client
UniqueHandle connect_within(const std::wstring& pipe, Deadline deadline) {
  for (;;) {
    UniqueHandle client(CreateFileW(pipe.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, kPipeClientFlags, nullptr));
    if (client.valid() || GetLastError() != ERROR_PIPE_BUSY) return client;
    // WaitNamedPipeW reads 0 as "the server's default wait": stop at 0.
    const DWORD left = milliseconds_left(deadline);
    if (left == 0) return {};
    // Another client may take the instance that came free first: then try again.
    WaitNamedPipeW(pipe.c_str(), left);
  }
}

// A write or read that did not finish: the instance went away, or it is
// still there at the deadline and the frame waits in its pipe.
Handover unfinished(Deadline deadline) {
  return std::chrono::steady_clock::now() >= deadline ? Handover::Unanswered : Handover::Dropped;
}

}  // namespace

std::wstring local_server_pipe(std::string_view server_name) {
  std::wstring name = wide_from_utf8(server_name);
  return name.starts_with(kPipeFolder) ? name : std::wstring(kPipeFolder) + name;
}

Handover hand_over_to_pipe(const std::wstring& pipe, std::string_view frame, Deadline deadline) {
  const UniqueHandle client = connect_within(pipe, deadline);
  if (!client.valid()) return Handover::NoServer;
  // Pipe names are machine-wide: another user could have made ours first, and
  // must not be handed the member's launch.
  if (!is_members_server(pipe_server_user(client.get()), current_process_user())) {
    return Handover::Refused;
  }
  allow_foreground_for_pipe_server(client.get());
  const std::span bytes(reinterpret_cast<const std::uint8_t*>(frame.data()), frame.size());
  if (!write_all(client.get(), bytes, deadline)) return unfinished(deadline);
  std::uint8_t answer = 0;
  if (!read_all(client.get(), std::span(&answer, 1), deadline)) return unfinished(deadline);
  return answer == kLaunchAccepted ? Handover::Accepted : Handover::Refused;
}

Handover hand_over_to_instance(std::string_view identifier, std::string_view frame,
                               Deadline deadline) {
  const auto names = instance_names(identifier);
  if (!names) return Handover::NoServer;
  return hand_over_to_pipe(local_server_pipe(names->server_name), frame, deadline);
}

}  // namespace ardesia::platform
