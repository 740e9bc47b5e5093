#include "presenza/discord_frames.h"

#include <sodium.h>

#include <array>
#include <cstdio>

namespace ardesia::presenza {
namespace {

constexpr std::size_t kHeaderSize = 8;

void put_u32_le(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

std::uint32_t get_u32_le(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

}  // namespace

std::vector<std::uint8_t> encode_frame(Opcode opcode, const Json& payload) {
  const std::string text = payload.dump(-1, ' ', false, Json::error_handler_t::replace);
  std::vector<std::uint8_t> frame;
  frame.reserve(kHeaderSize + text.size());
  put_u32_le(frame, static_cast<std::uint32_t>(opcode));
  put_u32_le(frame, static_cast<std::uint32_t>(text.size()));
  frame.insert(frame.end(), text.begin(), text.end());
  return frame;
}

std::optional<Frame> read_frame(ports::DiscordTransport& transport) {
  std::array<std::uint8_t, kHeaderSize> header{};
  if (!transport.read(header)) return std::nullopt;
  const std::uint32_t opcode = get_u32_le(header.data());
  const std::uint32_t length = get_u32_le(header.data() + 4);
  if (opcode > static_cast<std::uint32_t>(Opcode::pong) || length > kMaxFramePayload) {
    return std::nullopt;
  }
  std::vector<std::uint8_t> body(length);
  if (!transport.read(body)) return std::nullopt;
  Json payload = Json::parse(body.begin(), body.end(), nullptr, false);
  if (payload.is_discarded()) return std::nullopt;
  return Frame{static_cast<Opcode>(opcode), std::move(payload)};
}

std::string random_uuid_v4() {
  // Thread-safe and idempotent; once per process is enough.
  [[maybe_unused]] static const bool sodium_ready = sodium_init() >= 0;
  std::array<std::uint8_t, 16> bytes{};
  randombytes_buf(bytes.data(), bytes.size());
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  std::string text;
  text.reserve(36);
  static constexpr char kHex[] = "0123456789abcdef";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
    text.push_back(kHex[bytes[i] >> 4]);
    text.push_back(kHex[bytes[i] & 0x0F]);
  }
  return text;
}

}  // namespace ardesia::presenza
