#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/unix_socket.h"
#include "ports/discord_transport.h"

namespace ardesia::platform {

// The folders where a Discord client puts its "discord-ipc-N" sockets, in the
// order they are tried: $XDG_RUNTIME_DIR, $TMPDIR, $TMP, $TEMP, /tmp, each
// followed by its Flatpak and Snap subfolders. `env` looks a variable up.
std::vector<std::filesystem::path> discord_socket_dirs(
    const std::function<std::optional<std::string>(const char*)>& env);

// The same, from this process's environment.
std::vector<std::filesystem::path> discord_socket_dirs_from_environment();

// The Discord transport over a Unix stream socket. Connecting, reading and
// writing each give up after `io_timeout`; a vanished peer never raises SIGPIPE.
class UnixDiscordTransport final : public ports::DiscordTransport {
 public:
  explicit UnixDiscordTransport(std::vector<std::filesystem::path> dirs,
                                std::chrono::milliseconds io_timeout = std::chrono::seconds(3));
  ~UnixDiscordTransport() override;
  UnixDiscordTransport(const UnixDiscordTransport&) = delete;
  UnixDiscordTransport& operator=(const UnixDiscordTransport&) = delete;

  bool open() override;
  void close() override;
  bool write(std::span<const std::uint8_t> bytes) override;
  bool read(std::span<std::uint8_t> buffer) override;
  bool has_input() override;
  std::int64_t process_id() const override;

 private:
  std::vector<std::filesystem::path> dirs_;
  std::chrono::milliseconds io_timeout_;
  UniqueFd socket_;
};

// The transport the desktop uses: the folders of this process's environment.
std::unique_ptr<ports::DiscordTransport> make_unix_discord_transport();

}  // namespace ardesia::platform
