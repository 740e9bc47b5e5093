#include "fakes/fake_discord_record.h"

namespace ardesia::testing {
namespace {

const char* const kReady =
    R"({"cmd":"DISPATCH","data":{"v":1,"config":{"cdn_host":"cdn.discordapp.com"},)"
    R"("user":{"id":"1","username":"prova"}},"evt":"READY","nonce":null})";

constexpr std::size_t kHeaderSize = 8;

std::uint32_t little_endian_at(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
         static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

bool is_set_activity(const DiscordFrame& frame) {
  return frame.opcode == 1 && frame.payload.is_object() &&
         frame.payload.value("cmd", "") == "SET_ACTIVITY";
}

}  // namespace

std::vector<std::uint8_t> discord_frame(std::uint32_t opcode, std::string_view payload) {
  std::vector<std::uint8_t> bytes;
  for (std::uint32_t value : {opcode, static_cast<std::uint32_t>(payload.size())}) {
    for (int shift = 0; shift < 32; shift += 8) {
      bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
  }
  bytes.insert(bytes.end(), payload.begin(), payload.end());
  return bytes;
}

DiscordPeerRecord::DiscordPeerRecord(DiscordAnswer handshake_answer)
    : handshake_answer_(handshake_answer) {}

void DiscordPeerRecord::connected() {
  {
    std::lock_guard lock(mutex_);
    connected_ = true;
    ++connections_;
    buffer_.clear();
  }
  changed_.notify_all();
}

void DiscordPeerRecord::hung_up() {
  {
    std::lock_guard lock(mutex_);
    connected_ = false;
    ++hang_ups_;
  }
  changed_.notify_all();
}

std::vector<std::uint8_t> DiscordPeerRecord::take(std::span<const std::uint8_t> bytes) {
  std::vector<std::uint8_t> answers;
  {
    std::lock_guard lock(mutex_);
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    while (buffer_.size() >= kHeaderSize) {
      const std::size_t length = little_endian_at(buffer_, 4);
      if (buffer_.size() < kHeaderSize + length) break;
      const auto payload = buffer_.begin() + kHeaderSize;
      frames_.push_back(
          {little_endian_at(buffer_, 0),
           Json::parse(payload, payload + static_cast<std::ptrdiff_t>(length), nullptr, false)});
      buffer_.erase(buffer_.begin(), payload + static_cast<std::ptrdiff_t>(length));
      const auto answer_bytes = answer(frames_.back());
      answers.insert(answers.end(), answer_bytes.begin(), answer_bytes.end());
    }
  }
  changed_.notify_all();
  return answers;
}

std::vector<std::uint8_t> DiscordPeerRecord::answer(const DiscordFrame& frame) const {
  if (is_set_activity(frame)) {
    const Json reply = {{"cmd", "SET_ACTIVITY"},
                        {"data", frame.payload["args"]["activity"]},
                        {"evt", nullptr},
                        {"nonce", frame.payload["nonce"]}};
    return discord_frame(1, reply.dump());
  }
  if (frame.opcode != 0) return {};
  switch (handshake_answer_) {
    case DiscordAnswer::ready:
      return discord_frame(1, kReady);
    case DiscordAnswer::refuse:
      return discord_frame(2, R"({"code":4000,"message":"Invalid Client ID"})");
    case DiscordAnswer::garbage:
      return discord_frame(1, "<html>no</html>");
    case DiscordAnswer::oversized: {
      auto bytes = discord_frame(1, R"({"cmd":"DISPATCH"})");
      bytes[6] = 0x10;  // declares a megabyte more than it sends
      return bytes;
    }
    case DiscordAnswer::silence:
      break;
  }
  return {};
}

template <typename Predicate>
bool DiscordPeerRecord::wait(Predicate done) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, kBound, done);
}

bool DiscordPeerRecord::wait_until_connected() const {
  return wait([this] { return connected_; });
}

int DiscordPeerRecord::connections() const {
  std::lock_guard lock(mutex_);
  return connections_;
}

int DiscordPeerRecord::hang_ups() const {
  std::lock_guard lock(mutex_);
  return hang_ups_;
}

std::vector<DiscordFrame> DiscordPeerRecord::frames() const {
  std::lock_guard lock(mutex_);
  return frames_;
}

std::vector<Json> DiscordPeerRecord::activities() const {
  std::vector<Json> result;
  for (const auto& frame : frames()) {
    if (is_set_activity(frame)) result.push_back(frame.payload["args"]["activity"]);
  }
  return result;
}

bool DiscordPeerRecord::wait_for_frames(std::size_t count) const {
  return wait([&] { return frames_.size() >= count; });
}

bool DiscordPeerRecord::wait_for_hang_ups(int count) const {
  return wait([&] { return hang_ups_ >= count; });
}

bool DiscordPeerRecord::wait_for_connections(int count) const {
  return wait([&] { return connections_ >= count; });
}

}  // namespace ardesia::testing
