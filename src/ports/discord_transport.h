#pragma once

#include <cstdint>
#include <span>

namespace ardesia::ports {

// A byte stream to the local Discord client's IPC endpoint (a Unix socket or
// a named pipe "discord-ipc-N"). Used by one thread only, the presence worker.
class DiscordTransport {
 public:
  virtual ~DiscordTransport() = default;
  // Connects to the first endpoint "discord-ipc-0".."9" that accepts, closing
  // any earlier connection first.
  virtual bool open() = 0;
  virtual void close() = 0;
  // Writes every byte, or fails (peer gone, write timed out).
  virtual bool write(std::span<const std::uint8_t> bytes) = 0;
  // Fills the whole buffer, waiting at most the transport's read timeout.
  // A timeout, a short read or a closed peer all fail.
  virtual bool read(std::span<std::uint8_t> buffer) = 0;
  // Whether data (or the peer's end of stream) is waiting, without waiting.
  virtual bool has_input() = 0;
  // The id of this process, which Discord ties the activity to.
  virtual std::int64_t process_id() const = 0;
};

}  // namespace ardesia::ports
