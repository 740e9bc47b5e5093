#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <span>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace ardesia::testing {

// How a fake Discord answers a handshake.
enum class DiscordAnswer { ready, refuse, garbage, oversized, silence };

struct DiscordFrame {
  std::uint32_t opcode;
  Json payload;  // discarded when the bytes were not JSON
};

// Discord's wire form of a frame; the payload need not be JSON.
std::vector<std::uint8_t> discord_frame(std::uint32_t opcode, std::string_view payload);

// Discord's side of the conversation, whatever carries its bytes (a Unix socket,
// a named pipe): cuts the app's bytes into frames, says what Discord answers,
// and keeps the record the tests wait on. Thread-safe; one connection at a time.
class DiscordPeerRecord {
 public:
  explicit DiscordPeerRecord(DiscordAnswer handshake_answer);

  void connected();
  void hung_up();
  // Bytes from the app: records each complete frame and returns Discord's
  // answers to them (a READY dispatch or the chosen misbehaviour for a
  // handshake, the echo with its nonce for SET_ACTIVITY).
  std::vector<std::uint8_t> take(std::span<const std::uint8_t> bytes);

  // Waits, bounded, for a connection; false when none came.
  bool wait_until_connected() const;
  int connections() const;
  // Connections the app closed from its side.
  int hang_ups() const;
  std::vector<DiscordFrame> frames() const;
  // The activities of every SET_ACTIVITY, in order.
  std::vector<Json> activities() const;
  bool wait_for_frames(std::size_t count) const;
  bool wait_for_hang_ups(int count) const;
  bool wait_for_connections(int count) const;

 private:
  std::vector<std::uint8_t> answer(const DiscordFrame& frame) const;
  template <typename Predicate>
  bool wait(Predicate done) const;

  static constexpr std::chrono::seconds kBound{10};

  const DiscordAnswer handshake_answer_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<std::uint8_t> buffer_;
  bool connected_ = false;
  int connections_ = 0;
  int hang_ups_ = 0;
  std::vector<DiscordFrame> frames_;
};

}  // namespace ardesia::testing
