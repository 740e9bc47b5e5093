#include "fake_discord_transport.h"

namespace ardesia::testing {
namespace {

std::uint32_t little_endian_at(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
         static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

const char* const kReady =
    R"({"cmd":"DISPATCH","evt":"READY","data":{"v":1,"user":{"id":"1","username":"prova"}},"nonce":null})";

}  // namespace

std::vector<std::uint8_t> wire_frame(std::uint32_t opcode, const std::string& payload) {
  std::vector<std::uint8_t> bytes;
  for (std::uint32_t value : {opcode, static_cast<std::uint32_t>(payload.size())}) {
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back((value >> shift) & 0xFF);
  }
  bytes.insert(bytes.end(), payload.begin(), payload.end());
  return bytes;
}

bool FakeDiscordTransport::open() {
  std::lock_guard lock(mutex_);
  ++open_attempts_;
  open_ = running_;
  broken_ = false;
  received_.clear();
  to_app_.clear();
  return open_;
}

void FakeDiscordTransport::close() {
  std::lock_guard lock(mutex_);
  if (open_) ++closes_;
  open_ = false;
  changed_.notify_all();
}

bool FakeDiscordTransport::write(std::span<const std::uint8_t> bytes) {
  std::lock_guard lock(mutex_);
  if (!open_ || broken_) return false;
  received_.insert(received_.end(), bytes.begin(), bytes.end());
  take_frames_locked();
  return true;
}

void FakeDiscordTransport::take_frames_locked() {
  while (received_.size() >= 8) {
    const std::uint32_t length = little_endian_at(received_, 4);
    if (received_.size() < 8 + length) return;
    const std::uint32_t opcode = little_endian_at(received_, 0);
    frames_.push_back({opcode, Json::parse(received_.begin() + 8, received_.begin() + 8 + length)});
    received_.erase(received_.begin(), received_.begin() + 8 + length);
    if (opcode == 0) {
      const auto answer = handshake_answer_.value_or(wire_frame(1, kReady));
      to_app_.insert(to_app_.end(), answer.begin(), answer.end());
    }
  }
  changed_.notify_all();
}

bool FakeDiscordTransport::read(std::span<std::uint8_t> buffer) {
  std::lock_guard lock(mutex_);
  // Nothing more will come: a real read would time out or see the end.
  if (!open_ || broken_ || to_app_.size() < buffer.size()) return false;
  for (auto& byte : buffer) {
    byte = to_app_.front();
    to_app_.pop_front();
  }
  return true;
}

bool FakeDiscordTransport::has_input() {
  std::lock_guard lock(mutex_);
  return open_ && (broken_ || !to_app_.empty());
}

void FakeDiscordTransport::set_running(bool running) {
  std::lock_guard lock(mutex_);
  running_ = running;
}

void FakeDiscordTransport::set_handshake_answer(std::vector<std::uint8_t> frame) {
  std::lock_guard lock(mutex_);
  handshake_answer_ = std::move(frame);
}

void FakeDiscordTransport::drop_connection() {
  std::lock_guard lock(mutex_);
  broken_ = true;
}

void FakeDiscordTransport::send_to_app(const std::vector<std::uint8_t>& bytes) {
  std::lock_guard lock(mutex_);
  to_app_.insert(to_app_.end(), bytes.begin(), bytes.end());
}

int FakeDiscordTransport::open_attempts() const {
  std::lock_guard lock(mutex_);
  return open_attempts_;
}

int FakeDiscordTransport::closes() const {
  std::lock_guard lock(mutex_);
  return closes_;
}

bool FakeDiscordTransport::is_open() const {
  std::lock_guard lock(mutex_);
  return open_;
}

std::vector<SentFrame> FakeDiscordTransport::frames() const {
  std::lock_guard lock(mutex_);
  return frames_;
}

std::vector<Json> FakeDiscordTransport::activities() const {
  std::vector<Json> result;
  for (const auto& frame : frames()) {
    if (frame.opcode == 1 && frame.payload.value("cmd", "") == "SET_ACTIVITY") {
      result.push_back(frame.payload["args"]["activity"]);
    }
  }
  return result;
}

bool FakeDiscordTransport::wait_for_frames(std::size_t count,
                                           std::chrono::milliseconds bound) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, bound, [&] { return frames_.size() >= count; });
}

}  // namespace ardesia::testing
