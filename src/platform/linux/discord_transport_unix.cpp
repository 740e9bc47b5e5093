#include "platform/linux/discord_transport_unix.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace ardesia::platform {
namespace {

constexpr int kEndpointCount = 10;
// Flatpak and Snap builds of Discord put their socket one folder down.
constexpr const char* kSandboxSubfolders[] = {"app/com.discordapp.Discord", "snap.discord"};
constexpr const char* kTempVariables[] = {"XDG_RUNTIME_DIR", "TMPDIR", "TMP", "TEMP"};

}  // namespace

std::vector<std::filesystem::path> discord_socket_dirs(
    const std::function<std::optional<std::string>(const char*)>& env) {
  std::vector<std::filesystem::path> bases;
  for (const char* name : kTempVariables) {
    if (auto value = env(name); value && !value->empty()) bases.emplace_back(*value);
  }
  bases.emplace_back("/tmp");
  std::vector<std::filesystem::path> dirs;
  const auto add = [&dirs](std::filesystem::path dir) {
    if (std::find(dirs.begin(), dirs.end(), dir) == dirs.end()) dirs.push_back(std::move(dir));
  };
  for (const auto& base : bases) {
    add(base);
    for (const char* sub : kSandboxSubfolders) add(base / sub);
  }
  return dirs;
}

std::vector<std::filesystem::path> discord_socket_dirs_from_environment() {
  return discord_socket_dirs([](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
  });
}

UnixDiscordTransport::UnixDiscordTransport(std::vector<std::filesystem::path> dirs,
                                           std::chrono::milliseconds io_timeout)
    : dirs_(std::move(dirs)), io_timeout_(io_timeout) {}

UnixDiscordTransport::~UnixDiscordTransport() = default;

bool UnixDiscordTransport::open() {
  close();
  for (const auto& dir : dirs_) {
    for (int n = 0; n < kEndpointCount; ++n) {
      // Some of the folders (/tmp) are open to every user: only a Discord running
      // as this user may hear what the member is doing.
      socket_ = connect_to_own_user(dir / ("discord-ipc-" + std::to_string(n)), io_timeout_);
      if (socket_.valid()) return true;
    }
  }
  return false;
}

void UnixDiscordTransport::close() { socket_.reset(); }

bool UnixDiscordTransport::write(std::span<const std::uint8_t> bytes) {
  return socket_.valid() &&
         send_all(socket_.get(), bytes, std::chrono::steady_clock::now() + io_timeout_);
}

bool UnixDiscordTransport::read(std::span<std::uint8_t> buffer) {
  return socket_.valid() &&
         receive_all(socket_.get(), buffer, std::chrono::steady_clock::now() + io_timeout_) ==
             Received::All;
}

bool UnixDiscordTransport::has_input() {
  if (!socket_.valid()) return false;
  pollfd entry{.fd = socket_.get(), .events = POLLIN, .revents = 0};
  return ::poll(&entry, 1, 0) > 0;
}

std::int64_t UnixDiscordTransport::process_id() const { return ::getpid(); }

std::unique_ptr<ports::DiscordTransport> make_unix_discord_transport() {
  return std::make_unique<UnixDiscordTransport>(discord_socket_dirs_from_environment());
}

}  // namespace ardesia::platform
