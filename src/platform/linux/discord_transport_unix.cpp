#include "platform/linux/discord_transport_unix.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace ardesia::platform {
namespace {

using Deadline = std::chrono::steady_clock::time_point;

constexpr int kEndpointCount = 10;
// Flatpak and Snap builds of Discord put their socket one folder down.
constexpr const char* kSandboxSubfolders[] = {"app/com.discordapp.Discord", "snap.discord"};
constexpr const char* kTempVariables[] = {"XDG_RUNTIME_DIR", "TMPDIR", "TMP", "TEMP"};

// Waits until the socket is ready for `events` or the deadline passes.
bool wait_until(int fd, short events, Deadline deadline) {
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd entry{.fd = fd, .events = events, .revents = 0};
    const int ready = ::poll(&entry, 1, static_cast<int>(left.count()));
    if (ready > 0) return true;
    if (ready == 0 || errno != EINTR) return false;
  }
}

}  // namespace

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) {
    reset();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

void UniqueFd::reset() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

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
      socket_ = connect_to(dir / ("discord-ipc-" + std::to_string(n)));
      if (socket_.valid()) return true;
    }
  }
  return false;
}

UniqueFd UnixDiscordTransport::connect_to(const std::filesystem::path& socket_path) const {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string& text = socket_path.native();
  if (text.size() >= sizeof(address.sun_path)) return {};
  std::memcpy(address.sun_path, text.c_str(), text.size() + 1);

  UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!fd.valid()) return {};
  // Bounds a connect to a listener whose backlog is full.
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(io_timeout_);
  const timeval limit{
      .tv_sec = static_cast<time_t>(seconds.count()),
      .tv_usec = static_cast<suseconds_t>(
          std::chrono::duration_cast<std::chrono::microseconds>(io_timeout_ - seconds).count())};
  ::setsockopt(fd.get(), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
  if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
    return {};
  }
  // Some of the folders (/tmp) are open to every user: only a Discord running
  // as this user may hear what the member is doing.
  ucred peer{};
  socklen_t size = sizeof(peer);
  if (::getsockopt(fd.get(), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 ||
      peer.uid != ::getuid()) {
    return {};
  }
  return fd;
}

void UnixDiscordTransport::close() { socket_.reset(); }

bool UnixDiscordTransport::write(std::span<const std::uint8_t> bytes) {
  if (!socket_.valid()) return false;
  const Deadline deadline = std::chrono::steady_clock::now() + io_timeout_;
  while (!bytes.empty()) {
    // MSG_NOSIGNAL: a peer that went away gives EPIPE, not a process-killing SIGPIPE.
    const ssize_t sent =
        ::send(socket_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent > 0) {
      bytes = bytes.subspan(static_cast<std::size_t>(sent));
    } else if (sent < 0 && errno == EINTR) {
      continue;
    } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!wait_until(socket_.get(), POLLOUT, deadline)) return false;
    } else {
      return false;
    }
  }
  return true;
}

bool UnixDiscordTransport::read(std::span<std::uint8_t> buffer) {
  if (!socket_.valid()) return false;
  const Deadline deadline = std::chrono::steady_clock::now() + io_timeout_;
  while (!buffer.empty()) {
    const ssize_t got = ::recv(socket_.get(), buffer.data(), buffer.size(), MSG_DONTWAIT);
    if (got > 0) {
      buffer = buffer.subspan(static_cast<std::size_t>(got));
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!wait_until(socket_.get(), POLLIN, deadline)) return false;
    } else {
      return false;  // 0: the peer closed the stream
    }
  }
  return true;
}

bool UnixDiscordTransport::has_input() {
  if (!socket_.valid()) return false;
  pollfd entry{.fd = socket_.get(), .events = POLLIN, .revents = 0};
  return ::poll(&entry, 1, 0) > 0;
}

std::int64_t UnixDiscordTransport::process_id() const { return ::getpid(); }

std::unique_ptr<shell::DiscordTransport> make_unix_discord_transport() {
  return std::make_unique<UnixDiscordTransport>(discord_socket_dirs_from_environment());
}

}  // namespace ardesia::platform
