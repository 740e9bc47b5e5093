#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "lib/json.h"

namespace ardesia::testing {

// A stand-in for the local Discord client: listens on a Unix socket, answers
// handshakes like Discord (a READY dispatch), and records every frame. One
// connection at a time; a new one replaces the old.
class FakeDiscordPeer {
 public:
  enum class Answer { ready, refuse, garbage, oversized, silence };

  struct Frame {
    std::uint32_t opcode;
    Json payload;  // discarded when the bytes were not JSON
  };

  explicit FakeDiscordPeer(std::filesystem::path socket_path, Answer answer = Answer::ready);
  ~FakeDiscordPeer();
  FakeDiscordPeer(const FakeDiscordPeer&) = delete;
  FakeDiscordPeer& operator=(const FakeDiscordPeer&) = delete;

  // Raw bytes to the connected app (waits, bounded, for a connection).
  bool send_raw(const std::vector<std::uint8_t>& bytes);

  int connections() const;
  // Connections the app closed from its side.
  int hang_ups() const;
  std::vector<Frame> frames() const;
  std::vector<Json> activities() const;
  bool wait_for_frames(std::size_t count) const;
  bool wait_for_hang_ups(int count) const;
  bool wait_for_connections(int count) const;

 private:
  void serve();
  void on_readable();
  void answer_handshake();

  static constexpr std::chrono::seconds kBound{10};

  const std::filesystem::path socket_path_;
  const Answer answer_;
  int listener_ = -1;
  int wake_[2] = {-1, -1};
  int connection_ = -1;
  std::vector<std::uint8_t> buffer_;
  std::thread thread_;

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  int connections_ = 0;
  int hang_ups_ = 0;
  std::vector<Frame> frames_;
};

// Discord's wire form of a frame.
std::vector<std::uint8_t> discord_frame(std::uint32_t opcode, const std::string& payload);

}  // namespace ardesia::testing
