#pragma once

#include <windows.h>

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "fakes/fake_discord_record.h"
#include "platform/windows/win_handles.h"

namespace ardesia::testing {

// A stand-in for the local Discord client on a named pipe. It has one pipe
// instance, so while one client is connected the name is busy for any other.
class FakeDiscordPipe : public DiscordPeerRecord {
 public:
  using Answer = DiscordAnswer;

  // `name` is the server's name for the pipe ("\\.\pipe\...").
  explicit FakeDiscordPipe(const std::wstring& name, Answer answer = Answer::ready);
  ~FakeDiscordPipe();
  FakeDiscordPipe(const FakeDiscordPipe&) = delete;
  FakeDiscordPipe& operator=(const FakeDiscordPipe&) = delete;

  bool listening() const { return pipe_.valid(); }
  // Raw bytes to the connected client (waits, bounded, for a connection).
  bool send_raw(const std::vector<std::uint8_t>& bytes);

  // The impersonation level the server obtained from the client's token when
  // it tried to act as the client after the first frame; nullopt if it could
  // not impersonate at all.
  std::optional<SECURITY_IMPERSONATION_LEVEL> client_token_level() const;

 private:
  void serve();
  bool listen();
  // The pending operation on io_done_, or the stop (wait_for_pipe_io).
  bool wait_for(OVERLAPPED& overlapped, DWORD& done);
  void try_impersonating_client();

  platform::UniqueHandle pipe_;
  const platform::UniqueHandle stop_;
  const platform::UniqueHandle io_done_;
  OVERLAPPED listen_{};
  bool client_came_first_ = false;
  std::thread thread_;

  mutable std::mutex token_mutex_;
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

}  // namespace ardesia::testing
