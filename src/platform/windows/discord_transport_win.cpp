#include "platform/windows/discord_transport_win.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <utility>

namespace ardesia::platform {
namespace {

constexpr int kEndpointCount = 10;
constexpr DWORD kIoTimeoutMs = 3000;

// Owns a kernel handle.
class UniqueHandle {
 public:
  UniqueHandle() = default;
  explicit UniqueHandle(HANDLE handle) : handle_(handle) {}
  ~UniqueHandle() { reset(); }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
  void reset() {
    if (valid()) CloseHandle(handle_);
    handle_ = nullptr;
  }

 private:
  HANDLE handle_ = nullptr;
};

class WindowsDiscordTransport final : public shell::DiscordTransport {
 public:
  bool open() override {
    close();
    for (int n = 0; n < kEndpointCount; ++n) {
      const std::wstring name = L"\\\\?\\pipe\\discord-ipc-" + std::to_wstring(n);
      // Overlapped, so that every read and write can give up after a timeout.
      pipe_ = UniqueHandle(CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                       OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr));
      if (pipe_.valid()) return true;
    }
    return false;
  }

  void close() override { pipe_.reset(); }

  bool write(std::span<const std::uint8_t> bytes) override {
    while (!bytes.empty()) {
      const DWORD done = overlapped_io([&](OVERLAPPED* overlapped) {
        return WriteFile(pipe_.get(), bytes.data(), chunk(bytes.size()), nullptr, overlapped);
      });
      if (done == 0) return false;
      bytes = bytes.subspan(done);
    }
    return true;
  }

  bool read(std::span<std::uint8_t> buffer) override {
    while (!buffer.empty()) {
      const DWORD done = overlapped_io([&](OVERLAPPED* overlapped) {
        return ReadFile(pipe_.get(), buffer.data(), chunk(buffer.size()), nullptr, overlapped);
      });
      if (done == 0) return false;
      buffer = buffer.subspan(done);
    }
    return true;
  }

  bool has_input() override {
    if (!pipe_.valid()) return false;
    DWORD available = 0;
    // A broken pipe counts as input: the read that follows fails and drops it.
    if (!PeekNamedPipe(pipe_.get(), nullptr, 0, nullptr, &available, nullptr)) return true;
    return available > 0;
  }

  std::int64_t process_id() const override { return GetCurrentProcessId(); }

 private:
  static DWORD chunk(std::size_t size) {
    return static_cast<DWORD>(std::min<std::size_t>(size, 1 << 20));
  }

  // Runs one overlapped read or write started by `start`; the bytes moved,
  // 0 on failure or when it did not finish within the timeout.
  template <typename Start>
  DWORD overlapped_io(Start start) {
    if (!pipe_.valid()) return 0;
    UniqueHandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!event.valid()) return 0;
    OVERLAPPED overlapped{};
    overlapped.hEvent = event.get();
    if (!start(&overlapped) && GetLastError() != ERROR_IO_PENDING) return 0;
    if (WaitForSingleObject(event.get(), kIoTimeoutMs) != WAIT_OBJECT_0) {
      CancelIoEx(pipe_.get(), &overlapped);
    }
    DWORD done = 0;
    // A message-mode pipe reports the rest of a longer message as "more data".
    if (!GetOverlappedResult(pipe_.get(), &overlapped, &done, TRUE) &&
        GetLastError() != ERROR_MORE_DATA) {
      return 0;
    }
    return done;
  }

  UniqueHandle pipe_;
};

}  // namespace

std::unique_ptr<shell::DiscordTransport> make_windows_discord_transport() {
  return std::make_unique<WindowsDiscordTransport>();
}

}  // namespace ardesia::platform
