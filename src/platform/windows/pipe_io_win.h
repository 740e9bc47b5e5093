#pragma once

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <span>

namespace ardesia::platform {

using Deadline = std::chrono::steady_clock::time_point;

// How a client opens a pipe it talks to through these: overlapped, so that
// every read and write can give up at a deadline; identification level only,
// so that a server squatting on the name may learn who connected but cannot
// act as the member.
// https://learn.microsoft.com/windows/win32/ipc/impersonation-levels
inline constexpr DWORD kPipeClientFlags =
    FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION;

// Milliseconds to the deadline, rounded up: 0 only once it has passed, so a
// caller that waits again until then never gives up early.
DWORD milliseconds_left(Deadline deadline);

// Every byte through a pipe opened for overlapped I/O, or false: the pipe
// failed or closed, or the deadline or the `stop` event (when given) came
// first (the pending call is cancelled).
bool write_all(HANDLE pipe, std::span<const std::uint8_t> bytes, Deadline deadline,
               HANDLE stop = nullptr);
bool read_all(HANDLE pipe, std::span<std::uint8_t> buffer, Deadline deadline,
              HANDLE stop = nullptr);

}  // namespace ardesia::platform
