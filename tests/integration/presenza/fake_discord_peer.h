#pragma once

#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "fakes/fake_discord_record.h"

namespace ardesia::testing {

// A stand-in for the local Discord client on a Unix socket. One connection at
// a time; a new one replaces the old.
class FakeDiscordPeer : public DiscordPeerRecord {
 public:
  using Answer = DiscordAnswer;

  explicit FakeDiscordPeer(std::filesystem::path socket_path, Answer answer = Answer::ready);
  ~FakeDiscordPeer();
  FakeDiscordPeer(const FakeDiscordPeer&) = delete;
  FakeDiscordPeer& operator=(const FakeDiscordPeer&) = delete;

  // Raw bytes to the connected app (waits, bounded, for a connection).
  bool send_raw(const std::vector<std::uint8_t>& bytes);

 private:
  void serve();
  void on_readable();

  const std::filesystem::path socket_path_;
  int listener_ = -1;
  int wake_[2] = {-1, -1};
  std::mutex connection_mutex_;  // the descriptor, replaced or closed while tests write
  int connection_ = -1;
  std::thread thread_;
};

}  // namespace ardesia::testing
