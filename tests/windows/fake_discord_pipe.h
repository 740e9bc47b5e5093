#pragma once

#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "lib/json.h"
#include "platform/windows/win_handles.h"

namespace ardesia::testing {

// A stand-in for the local Discord client on a named pipe: answers handshakes
// like Discord (a READY dispatch), answers SET_ACTIVITY with its nonce, and
// records every frame. It has one pipe instance, so while one client is
// connected the name is busy for any other.
class FakeDiscordPipe {
 public:
  enum class Answer { ready, refuse, garbage, oversized, silence };

  struct Frame {
    std::uint32_t opcode;
    Json payload;  // discarded when the bytes were not JSON
  };

  // `name` is the server's name for the pipe ("\\.\pipe\...").
  explicit FakeDiscordPipe(const std::wstring& name, Answer answer = Answer::ready);
  ~FakeDiscordPipe();
  FakeDiscordPipe(const FakeDiscordPipe&) = delete;
  FakeDiscordPipe& operator=(const FakeDiscordPipe&) = delete;

  bool listening() const { return pipe_.valid(); }
  // Raw bytes to the connected client (waits, bounded, for a connection).
  bool send_raw(const std::vector<std::uint8_t>& bytes);

  int connections() const;
  // Connections the client closed from its side.
  int hang_ups() const;
  std::vector<Frame> frames() const;
  // The impersonation level the server obtained from the client's token when
  // it tried to act as the client after the first frame; nullopt if it could
  // not impersonate at all.
  std::optional<SECURITY_IMPERSONATION_LEVEL> client_token_level() const;
  bool wait_for_frames(std::size_t count) const;
  bool wait_for_hang_ups(int count) const;
  bool wait_for_connections(int count) const;

 private:
  void serve();
  bool listen();
  bool wait_for(OVERLAPPED& overlapped, DWORD& done);
  void take(const std::uint8_t* bytes, std::size_t size);
  void answer(const Frame& frame);
  void try_impersonating_client();

  static constexpr std::chrono::seconds kBound{10};

  const Answer answer_;
  platform::UniqueHandle pipe_;
  const platform::UniqueHandle stop_;
  const platform::UniqueHandle io_done_;
  OVERLAPPED listen_{};
  bool client_came_first_ = false;
  std::vector<std::uint8_t> buffer_;
  std::thread thread_;

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  bool connected_ = false;
  int connections_ = 0;
  int hang_ups_ = 0;
  std::vector<Frame> frames_;
  std::optional<SECURITY_IMPERSONATION_LEVEL> client_token_level_;
};

// Pipe names of one test, which no other test process can hold: Discord's
// names behind a prefix made of this process's id and a random number.
class TestPipeNames {
 public:
  TestPipeNames();
  // The name the fake server creates for endpoint `number`.
  std::wstring server(int number) const;
  // What the transport puts before the endpoint number, in Discord's own form.
  std::wstring client_prefix() const;

 private:
  std::wstring base_;
};

// Discord's wire form of a frame; the payload need not be JSON.
std::vector<std::uint8_t> discord_frame(std::uint32_t opcode, std::string_view payload);

}  // namespace ardesia::testing
