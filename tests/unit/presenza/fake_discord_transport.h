#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

#include "base/json.h"
#include "ports/discord_transport.h"

namespace ardesia::testing {

// One frame as the fake Discord client decoded it from the bytes it received.
struct SentFrame {
  std::uint32_t opcode;
  Json payload;
};

// An in-memory Discord client behind the transport port. It answers every
// handshake with a READY dispatch, records every frame written, and can be
// stopped, made to vanish mid-connection or fed raw bytes. Safe to drive from
// the presence worker's thread while the test reads it.
class FakeDiscordTransport final : public ports::DiscordTransport {
 public:
  static constexpr std::int64_t kProcessId = 4242;

  bool open() override;
  void close() override;
  bool write(std::span<const std::uint8_t> bytes) override;
  bool read(std::span<std::uint8_t> buffer) override;
  bool has_input() override;
  std::int64_t process_id() const override { return kProcessId; }

  // Whether a Discord client is there to connect to.
  void set_running(bool running);
  // Answers the next handshakes with this frame instead of READY.
  void set_handshake_answer(std::vector<std::uint8_t> frame);
  // The client goes away: the open connection breaks.
  void drop_connection();
  // Raw bytes the client sends on the open connection.
  void send_to_app(const std::vector<std::uint8_t>& bytes);

  int open_attempts() const;
  int closes() const;
  bool is_open() const;
  std::vector<SentFrame> frames() const;
  // SET_ACTIVITY "activity" members in order of arrival.
  std::vector<Json> activities() const;
  // Waits (bounded) until at least `count` frames arrived.
  bool wait_for_frames(std::size_t count,
                       std::chrono::milliseconds bound = std::chrono::seconds(10)) const;

 private:
  void take_frames_locked();

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  bool running_ = true;
  bool open_ = false;
  bool broken_ = false;
  int open_attempts_ = 0;
  int closes_ = 0;
  std::optional<std::vector<std::uint8_t>> handshake_answer_;
  std::vector<std::uint8_t> received_;
  std::deque<std::uint8_t> to_app_;
  std::vector<SentFrame> frames_;
};

// Hands a Presenza a transport while the test keeps the fake, which then
// outlives the handle.
class ForwardingTransport final : public ports::DiscordTransport {
 public:
  explicit ForwardingTransport(ports::DiscordTransport& target) : target_(target) {}
  bool open() override { return target_.open(); }
  void close() override { target_.close(); }
  bool write(std::span<const std::uint8_t> bytes) override { return target_.write(bytes); }
  bool read(std::span<std::uint8_t> buffer) override { return target_.read(buffer); }
  bool has_input() override { return target_.has_input(); }
  std::int64_t process_id() const override { return target_.process_id(); }

 private:
  ports::DiscordTransport& target_;
};

// A frame in Discord's wire form, built independently of the code under test.
std::vector<std::uint8_t> wire_frame(std::uint32_t opcode, const std::string& payload);

}  // namespace ardesia::testing
