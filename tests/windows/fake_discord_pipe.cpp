#include "fake_discord_pipe.h"

#include <stdexcept>

#include "win_test_support.h"

namespace ardesia::testing {
namespace {

using platform::UniqueHandle;

constexpr DWORD kBufferSize = 64 * 1024;
constexpr DWORD kWriteBoundMs = 10'000;

// Writes every byte or gives up: a client that never reads cannot hold the fake.
void write_all(HANDLE pipe, const std::vector<std::uint8_t>& bytes) {
  const UniqueHandle event(new_manual_event());
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    OVERLAPPED overlapped{};
    overlapped.hEvent = event.get();
    if (!WriteFile(pipe, bytes.data() + sent, static_cast<DWORD>(bytes.size() - sent), nullptr,
                   &overlapped) &&
        GetLastError() != ERROR_IO_PENDING) {
      return;
    }
    if (WaitForSingleObject(event.get(), kWriteBoundMs) != WAIT_OBJECT_0) {
      CancelIoEx(pipe, &overlapped);
    }
    DWORD done = 0;
    if (!GetOverlappedResult(pipe, &overlapped, &done, TRUE) || done == 0) return;
    sent += done;
  }
}

}  // namespace

TestPipeNames::TestPipeNames() : base_(unique_name(L"discord-ipc-")) {}

std::wstring TestPipeNames::server(int number) const {
  return L"\\\\.\\pipe\\" + base_ + std::to_wstring(number);
}

std::wstring TestPipeNames::client_prefix() const { return L"\\\\?\\pipe\\" + base_; }

FakeDiscordPipe::FakeDiscordPipe(const std::wstring& name, Answer answer)
    : DiscordPeerRecord(answer), stop_(new_manual_event()), io_done_(new_manual_event()) {
  // The first instance of its name, so a leftover from another test cannot answer instead.
  pipe_ = UniqueHandle(CreateNamedPipeW(
      name.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
      PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, kBufferSize,
      kBufferSize, 0, nullptr));
  if (!pipe_.valid() || !stop_.valid() || !io_done_.valid() || !listen()) {
    throw std::runtime_error("fake Discord pipe cannot listen");
  }
  thread_ = std::thread([this] { serve(); });
}

FakeDiscordPipe::~FakeDiscordPipe() {
  SetEvent(stop_.get());
  thread_.join();
}

// Starts waiting for the next client; one that came first is taken at once.
bool FakeDiscordPipe::listen() {
  listen_ = OVERLAPPED{};
  listen_.hEvent = io_done_.get();
  ResetEvent(io_done_.get());
  const bool connected = ConnectNamedPipe(pipe_.get(), &listen_) != FALSE;
  const DWORD error = GetLastError();
  client_came_first_ = connected || error == ERROR_PIPE_CONNECTED;
  return client_came_first_ || error == ERROR_IO_PENDING;
}

bool FakeDiscordPipe::wait_for(OVERLAPPED& overlapped, DWORD& done) {
  return wait_for_pipe_io(pipe_.get(), stop_.get(), io_done_.get(), overlapped, done);
}

void FakeDiscordPipe::serve() {
  std::vector<std::uint8_t> chunk(kBufferSize);
  for (;;) {
    DWORD done = 0;
    if (!client_came_first_ && !wait_for(listen_, done)) return;
    connected();
    bool impersonated = false;
    for (;;) {
      OVERLAPPED reading{};
      reading.hEvent = io_done_.get();
      ResetEvent(io_done_.get());
      if (!ReadFile(pipe_.get(), chunk.data(), kBufferSize, nullptr, &reading) &&
          GetLastError() != ERROR_IO_PENDING) {
        break;
      }
      if (!wait_for(reading, done)) {
        if (WaitForSingleObject(stop_.get(), 0) == WAIT_OBJECT_0) return;
        break;
      }
      // Impersonation speaks for the sender of the last message read.
      if (!impersonated) try_impersonating_client();
      impersonated = true;
      write_all(pipe_.get(), take({chunk.data(), done}));
    }
    DisconnectNamedPipe(pipe_.get());
    // Listening again before the hang-up is told, so a client that reconnects
    // right after it finds the pipe ready.
    if (!listen()) return;
    hung_up();
  }
}

// What a server squatting on Discord's name would try: act as its client.
void FakeDiscordPipe::try_impersonating_client() {
  std::optional<SECURITY_IMPERSONATION_LEVEL> level;
  if (ImpersonateNamedPipeClient(pipe_.get())) {
    HANDLE raw_token = nullptr;
    if (OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, &raw_token)) {
      const UniqueHandle token(raw_token);
      SECURITY_IMPERSONATION_LEVEL found{};
      DWORD size = 0;
      if (GetTokenInformation(token.get(), TokenImpersonationLevel, &found, sizeof(found), &size)) {
        level = found;
      }
    }
    RevertToSelf();
  }
  std::lock_guard lock(token_mutex_);
  client_token_level_ = level;
}

bool FakeDiscordPipe::send_raw(const std::vector<std::uint8_t>& bytes) {
  if (!wait_until_connected()) return false;
  write_all(pipe_.get(), bytes);
  return true;
}

std::optional<SECURITY_IMPERSONATION_LEVEL> FakeDiscordPipe::client_token_level() const {
  std::lock_guard lock(token_mutex_);
  return client_token_level_;
}

}  // namespace ardesia::testing
