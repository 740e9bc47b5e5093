#include "platform/windows/instance_server_win.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "platform/windows/pipe_security_win.h"

namespace ardesia::platform {
namespace {

using Clock = std::chrono::steady_clock;

// What the pipe holds each way; a larger frame waits in the client's write.
constexpr DWORD kBufferBytes = 4096;

std::span<std::uint8_t> bytes_of(std::string& text) {
  return {reinterpret_cast<std::uint8_t*>(text.data()), text.size()};
}

// How many bytes the client has sent that are not read yet.
DWORD bytes_waiting(HANDLE pipe) {
  DWORD available = 0;
  return PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr) ? available : 0;
}

}  // namespace

InstanceServer::InstanceServer(const std::wstring& pipe, const UserSid& member, ports::UiThread& ui,
                               std::function<void(Launch)> on_launch,
                               std::chrono::milliseconds client_limit)
    : member_(member),
      ui_(ui),
      delivery_(std::make_shared<Delivery>(std::move(on_launch))),
      client_limit_(client_limit),
      stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      connected_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
  const auto security = OnlyUserSecurity::for_user(member_);
  if (!security || !stop_.valid() || !connected_.valid()) return;
  SECURITY_ATTRIBUTES attributes = security->attributes();
  // The first instance of the name, and the only one: a process that made the
  // name first (another user squatting on it, or an instance still running)
  // makes this fail, and none can add an instance beside this one.
  // https://learn.microsoft.com/windows/win32/api/winbase/nf-winbase-createnamedpipew
  pipe_ = UniqueHandle(CreateNamedPipeW(
      pipe.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
      PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, kBufferBytes,
      kBufferBytes, 0, &attributes));
  if (pipe_.valid()) thread_ = std::thread([this] { serve(); });
}

InstanceServer::~InstanceServer() {
  delivery_->open = false;
  if (!thread_.joinable()) return;
  SetEvent(stop_.get());
  thread_.join();
}

void InstanceServer::serve() {
  while (WaitForSingleObject(stop_.get(), 0) == WAIT_TIMEOUT && await_connection()) {
    serve_connection(Clock::now() + client_limit_);
    DisconnectNamedPipe(pipe_.get());
  }
}

// True once a client has connected (it may be gone already); false on the
// stop, or when the pipe cannot listen any more.
bool InstanceServer::await_connection() {
  OVERLAPPED connecting{};
  connecting.hEvent = connected_.get();
  ResetEvent(connected_.get());
  if (ConnectNamedPipe(pipe_.get(), &connecting)) return true;
  switch (GetLastError()) {
    case ERROR_PIPE_CONNECTED:  // before the call
    case ERROR_NO_DATA:         // came and went
      return true;
    case ERROR_IO_PENDING:
      break;
    default:
      return false;
  }
  const HANDLE events[] = {connected_.get(), stop_.get()};
  const bool arrived = WaitForMultipleObjects(2, events, FALSE, INFINITE) == WAIT_OBJECT_0;
  if (!arrived) CancelIoEx(pipe_.get(), &connecting);
  DWORD ignored = 0;
  GetOverlappedResult(pipe_.get(), &connecting, &ignored, TRUE);
  return arrived;
}

// Read as every shell reads a launch (read_launch_frame): a refused frame, or
// any frame from a client that is not the member, is answered kLaunchRefused
// (read first, so that the client reads the answer rather than losing its
// write); one that does not arrive whole in time is dropped with no answer.
void InstanceServer::serve_connection(Deadline deadline) {
  const auto client = pipe_client_user(pipe_.get());
  const bool from_member = client && *client == member_;
  std::string received;
  auto reading = read_launch_frame(received);
  while (reading.missing > 0) {
    std::string more(reading.missing, '\0');
    if (!read_all(pipe_.get(), bytes_of(more), deadline, stop_.get())) return;
    received += more;
    reading = read_launch_frame(received);
  }
  if (!from_member || !reading.launch || bytes_waiting(pipe_.get()) > 0) {
    return answer(kLaunchRefused, deadline);
  }
  deliver(std::move(*reading.launch));
  answer(kLaunchAccepted, deadline);
}

void InstanceServer::answer(char byte, Deadline deadline) {
  const auto answer = static_cast<std::uint8_t>(byte);
  if (!write_all(pipe_.get(), std::span(&answer, 1), deadline, stop_.get())) return;
  // Disconnecting throws away what the client has not read yet: wait for it
  // to read the answer and hang up, taking in whatever it still sends (the
  // rest of a refused frame) until then.
  std::array<std::uint8_t, kBufferBytes> rest{};
  for (;;) {
    // At least one byte: a read that waits until the client hangs up.
    const std::size_t take = std::clamp<std::size_t>(bytes_waiting(pipe_.get()), 1, rest.size());
    if (!read_all(pipe_.get(), std::span(rest.data(), take), deadline, stop_.get())) return;
  }
}

void InstanceServer::deliver(Launch launch) {
  ui_.post([delivery = delivery_, launch = std::move(launch)]() mutable {
    if (delivery->open) delivery->on_launch(std::move(launch));
  });
}

}  // namespace ardesia::platform
