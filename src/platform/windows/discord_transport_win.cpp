#include "platform/windows/discord_transport_win.h"

#include <utility>

#include "platform/windows/pipe_io_win.h"

namespace ardesia::platform {
namespace {

constexpr int kEndpointCount = 10;
constexpr std::chrono::milliseconds kIoTimeout = std::chrono::seconds(3);
}  // namespace

WindowsDiscordTransport::WindowsDiscordTransport(std::wstring pipe_prefix,
                                                 std::chrono::milliseconds io_timeout,
                                                 std::optional<UserSid> member)
    : pipe_prefix_(std::move(pipe_prefix)), io_timeout_(io_timeout), member_(std::move(member)) {}

bool WindowsDiscordTransport::open() {
  close();
  for (int n = 0; n < kEndpointCount; ++n) {
    pipe_ = open_endpoint(n);
    if (pipe_.valid()) return true;
  }
  return false;
}

UniqueHandle WindowsDiscordTransport::open_endpoint(int number) const {
  const std::wstring name = pipe_prefix_ + std::to_wstring(number);
  UniqueHandle pipe(CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, kPipeClientFlags, nullptr));
  // Anyone may create a pipe of that name: only a Discord running as this
  // user may hear what the member is doing.
  if (pipe.valid() && !is_members_server(pipe_server_user(pipe.get()), member_)) pipe.reset();
  return pipe;
}

void WindowsDiscordTransport::close() { pipe_.reset(); }

bool WindowsDiscordTransport::write(std::span<const std::uint8_t> bytes) {
  return pipe_.valid() &&
         write_all(pipe_.get(), bytes, std::chrono::steady_clock::now() + io_timeout_);
}

bool WindowsDiscordTransport::read(std::span<std::uint8_t> buffer) {
  return pipe_.valid() &&
         read_all(pipe_.get(), buffer, std::chrono::steady_clock::now() + io_timeout_);
}

bool WindowsDiscordTransport::has_input() {
  if (!pipe_.valid()) return false;
  DWORD available = 0;
  // A broken pipe counts as input: the read that follows fails and drops it.
  if (!PeekNamedPipe(pipe_.get(), nullptr, 0, nullptr, &available, nullptr)) return true;
  return available > 0;
}

std::int64_t WindowsDiscordTransport::process_id() const { return GetCurrentProcessId(); }

std::unique_ptr<ports::DiscordTransport> make_windows_discord_transport() {
  return std::make_unique<WindowsDiscordTransport>(kDiscordPipePrefix, kIoTimeout,
                                                   current_process_user());
}

}  // namespace ardesia::platform
