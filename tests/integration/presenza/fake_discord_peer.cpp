/*
 * Runs a small socket server on its own thread and passes what arrives to the inherited record,
 * which decides the answer. The constructor prepares the listener and a wake-up pipe before
 * starting the thread; the destructor writes to that pipe, joins the thread and only then closes
 * the descriptors. Tests may send bytes from their own thread, so a mutex covers replacing,
 * closing and writing to the connection.
 */
#include "fake_discord_peer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace ardesia::testing {
namespace {

// send may take only part of the bytes, hence the loop. An error ends it silently, and
// MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE.
void write_all(int fd, const std::vector<std::uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

FakeDiscordPeer::FakeDiscordPeer(std::filesystem::path socket_path, Answer answer)
    : DiscordPeerRecord(answer), socket_path_(std::move(socket_path)) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string& text = socket_path_.native();
  // Equal length is refused too, since the terminating NUL needs a byte.
  if (text.size() >= sizeof(address.sun_path)) throw std::runtime_error("socket path too long");
  std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
  std::filesystem::create_directories(socket_path_.parent_path());
  // bind fails if the file already exists, even when nobody listens on it.
  std::filesystem::remove(socket_path_);
  listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0 ||
      ::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
      ::listen(listener_, 4) != 0 || ::pipe2(wake_, O_CLOEXEC) != 0) {
    throw std::runtime_error("fake Discord peer cannot listen");
  }
  thread_ = std::thread([this] { serve(); });
}

FakeDiscordPeer::~FakeDiscordPeer() {
  const char stop = 1;
  [[maybe_unused]] const ssize_t woke = ::write(wake_[1], &stop, 1);
  thread_.join();
  if (connection_ >= 0) ::close(connection_);
  ::close(listener_);
  ::close(wake_[0]);
  ::close(wake_[1]);
  std::error_code ignored;
  std::filesystem::remove(socket_path_, ignored);
}

// Only this thread replaces or closes the connection, so it reads the
// descriptor without the lock.
void FakeDiscordPeer::serve() {
  for (;;) {
    // poll skips negative descriptors, so an absent connection (-1) needs no special case.
    pollfd fds[3] = {{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}, {connection_, POLLIN, 0}};
    if (::poll(fds, 3, -1) < 0) continue;
    if (fds[0].revents != 0) return;
    // A new connection goes first; the old one's event is then ignored, because its descriptor has
    // just been closed.
    if (fds[1].revents & POLLIN) {
      const int accepted = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (accepted < 0) continue;
      {
        std::lock_guard lock(connection_mutex_);
        if (connection_ >= 0) ::close(connection_);
        connection_ = accepted;
      }
      connected();
    } else if (fds[2].revents != 0) {
      on_readable();
    }
  }
}

void FakeDiscordPeer::on_readable() {
  std::uint8_t chunk[4096];
  const ssize_t n = ::recv(connection_, chunk, sizeof(chunk), 0);
  if (n <= 0) {
    {
      std::lock_guard lock(connection_mutex_);
      ::close(connection_);
      connection_ = -1;
    }
    hung_up();
    return;
  }
  const auto answers = take({chunk, static_cast<std::size_t>(n)});
  std::lock_guard lock(connection_mutex_);
  write_all(connection_, answers);
}

bool FakeDiscordPeer::send_raw(const std::vector<std::uint8_t>& bytes) {
  if (!wait_until_connected()) return false;
  std::lock_guard lock(connection_mutex_);
  write_all(connection_, bytes);
  return true;
}

}  // namespace ardesia::testing
