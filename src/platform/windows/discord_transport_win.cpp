#include "platform/windows/discord_transport_win.h"

#include <algorithm>
#include <utility>

namespace ardesia::platform {
namespace {

using Deadline = std::chrono::steady_clock::time_point;

constexpr int kEndpointCount = 10;
constexpr std::chrono::milliseconds kIoTimeout = std::chrono::seconds(3);

// Overlapped, so that every read and write can give up after a timeout.
// Identification level only: a server squatting on the name may learn who
// connected but cannot act as the member.
// https://learn.microsoft.com/windows/win32/ipc/impersonation-levels
constexpr DWORD kOpenFlags = FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION;

DWORD chunk(std::size_t size) { return static_cast<DWORD>(std::min<std::size_t>(size, 1 << 20)); }

// Runs one overlapped read or write started by `start`; the bytes moved, 0 on
// failure or when it did not finish before the deadline.
template <typename Start>
DWORD overlapped_io(HANDLE pipe, Start start, Deadline deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  if (left.count() <= 0) return 0;
  const UniqueHandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!event.valid()) return 0;
  OVERLAPPED overlapped{};
  overlapped.hEvent = event.get();
  if (!start(&overlapped) && GetLastError() != ERROR_IO_PENDING) return 0;
  if (WaitForSingleObject(event.get(), static_cast<DWORD>(left.count())) != WAIT_OBJECT_0) {
    CancelIoEx(pipe, &overlapped);
  }
  DWORD done = 0;
  // A message-mode pipe reports the rest of a longer message as "more data".
  if (!GetOverlappedResult(pipe, &overlapped, &done, TRUE) && GetLastError() != ERROR_MORE_DATA) {
    return 0;
  }
  return done;
}

// Moves every byte of `bytes` through repeated overlapped calls of `transfer`
// (ReadFile or WriteFile), all before one deadline.
template <typename Byte, typename Transfer>
bool transfer_all(HANDLE pipe, std::span<Byte> bytes, Transfer transfer, Deadline deadline) {
  while (!bytes.empty()) {
    const DWORD done = overlapped_io(
        pipe,
        [&](OVERLAPPED* overlapped) {
          return transfer(pipe, bytes.data(), chunk(bytes.size()), nullptr, overlapped);
        },
        deadline);
    if (done == 0) return false;
    bytes = bytes.subspan(done);
  }
  return true;
}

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
                                OPEN_EXISTING, kOpenFlags, nullptr));
  // Anyone may create a pipe of that name: only a Discord running as this
  // user may hear what the member is doing.
  if (pipe.valid() && !is_members_server(pipe_server_user(pipe.get()), member_)) pipe.reset();
  return pipe;
}

void WindowsDiscordTransport::close() { pipe_.reset(); }

bool WindowsDiscordTransport::write(std::span<const std::uint8_t> bytes) {
  return pipe_.valid() && transfer_all(pipe_.get(), bytes, WriteFile,
                                       std::chrono::steady_clock::now() + io_timeout_);
}

bool WindowsDiscordTransport::read(std::span<std::uint8_t> buffer) {
  return pipe_.valid() && transfer_all(pipe_.get(), buffer, ReadFile,
                                       std::chrono::steady_clock::now() + io_timeout_);
}

bool WindowsDiscordTransport::has_input() {
  if (!pipe_.valid()) return false;
  DWORD available = 0;
  // A broken pipe counts as input: the read that follows fails and drops it.
  if (!PeekNamedPipe(pipe_.get(), nullptr, 0, nullptr, &available, nullptr)) return true;
  return available > 0;
}

std::int64_t WindowsDiscordTransport::process_id() const { return GetCurrentProcessId(); }

std::unique_ptr<shell::DiscordTransport> make_windows_discord_transport() {
  return std::make_unique<WindowsDiscordTransport>(kDiscordPipePrefix, kIoTimeout,
                                                   current_process_user());
}

}  // namespace ardesia::platform
