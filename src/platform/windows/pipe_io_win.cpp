#include "platform/windows/pipe_io_win.h"

#include <algorithm>

#include "base/deadline.h"
#include "platform/windows/win_handles.h"

namespace ardesia::platform {
namespace {

DWORD chunk(std::size_t size) { return static_cast<DWORD>(std::min<std::size_t>(size, 1 << 20)); }

// Runs one overlapped read or write started by `start`; the bytes moved, 0 on
// failure or when it did not finish before the deadline or the stop.
template <typename Start>
DWORD overlapped_io(HANDLE pipe, Start start, Deadline deadline, HANDLE stop) {
  if (milliseconds_left(deadline) == 0) return 0;
  const UniqueHandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!event.valid()) return 0;
  OVERLAPPED overlapped{};
  overlapped.hEvent = event.get();
  if (!start(&overlapped) && GetLastError() != ERROR_IO_PENDING) return 0;
  // A timed wait may end a little before the steady clock reaches the
  // deadline: the call is given up only once it has.
  const HANDLE events[] = {event.get(), stop};
  DWORD waited = WAIT_TIMEOUT;
  while (waited == WAIT_TIMEOUT) {
    const DWORD left = milliseconds_left(deadline);
    if (left == 0) break;
    waited = WaitForMultipleObjects(stop ? 2 : 1, events, FALSE, left);
  }
  if (waited != WAIT_OBJECT_0) CancelIoEx(pipe, &overlapped);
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
bool transfer_all(HANDLE pipe, std::span<Byte> bytes, Transfer transfer, Deadline deadline,
                  HANDLE stop) {
  while (!bytes.empty()) {
    const DWORD done = overlapped_io(
        pipe,
        [&](OVERLAPPED* overlapped) {
          return transfer(pipe, bytes.data(), chunk(bytes.size()), nullptr, overlapped);
        },
        deadline, stop);
    if (done == 0) return false;
    bytes = bytes.subspan(done);
  }
  return true;
}

}  // namespace

DWORD milliseconds_left(Deadline deadline) {
  const auto left = ardesia::milliseconds_left(deadline, std::chrono::steady_clock::now()).count();
  return static_cast<DWORD>(std::min<long long>(left, INFINITE - 1));
}

bool write_all(HANDLE pipe, std::span<const std::uint8_t> bytes, Deadline deadline, HANDLE stop) {
  return transfer_all(pipe, bytes, WriteFile, deadline, stop);
}

bool read_all(HANDLE pipe, std::span<std::uint8_t> buffer, Deadline deadline, HANDLE stop) {
  return transfer_all(pipe, buffer, ReadFile, deadline, stop);
}

}  // namespace ardesia::platform
