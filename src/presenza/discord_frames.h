#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "ports/discord_transport.h"

namespace ardesia::presenza {

// Discord IPC opcodes.
enum class Opcode : std::uint32_t { handshake = 0, frame = 1, close = 2, ping = 3, pong = 4 };

// Discord's own messages are a few KiB; a larger declared length is not Discord.
inline constexpr std::uint32_t kMaxFramePayload = 64 * 1024;

struct Frame {
  Opcode opcode;
  Json payload;
};

// Little-endian opcode, little-endian payload length, then the JSON payload.
// Text that is not valid UTF-8 is replaced, so building a frame never fails.
std::vector<std::uint8_t> encode_frame(Opcode opcode, const Json& payload);

// Reads one whole frame. nullopt when the read fails, the opcode is unknown,
// the declared length passes the cap, or the payload is not JSON: the stream
// can no longer be trusted.
std::optional<Frame> read_frame(ports::DiscordTransport& transport);

// A random version-4 UUID in its 36-character text form.
std::string random_uuid_v4();

}  // namespace ardesia::presenza
