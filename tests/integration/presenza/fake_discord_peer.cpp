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

const char* const kReady =
    R"({"cmd":"DISPATCH","data":{"v":1,"config":{"cdn_host":"cdn.discordapp.com"},)"
    R"("user":{"id":"1","username":"prova"}},"evt":"READY","nonce":null})";

std::uint32_t little_endian_at(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
         static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

void write_all(int fd, const std::vector<std::uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

std::vector<std::uint8_t> discord_frame(std::uint32_t opcode, const std::string& payload) {
  std::vector<std::uint8_t> bytes;
  for (std::uint32_t value : {opcode, static_cast<std::uint32_t>(payload.size())}) {
    for (int shift = 0; shift < 32; shift += 8) {
      bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
  }
  bytes.insert(bytes.end(), payload.begin(), payload.end());
  return bytes;
}

FakeDiscordPeer::FakeDiscordPeer(std::filesystem::path socket_path, Answer answer)
    : socket_path_(std::move(socket_path)), answer_(answer) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string& text = socket_path_.native();
  if (text.size() >= sizeof(address.sun_path)) throw std::runtime_error("socket path too long");
  std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
  std::filesystem::create_directories(socket_path_.parent_path());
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

void FakeDiscordPeer::serve() {
  for (;;) {
    int connection;
    {
      std::lock_guard lock(mutex_);
      connection = connection_;
    }
    pollfd fds[3] = {{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}, {connection, POLLIN, 0}};
    if (::poll(fds, 3, -1) < 0) continue;
    if (fds[0].revents != 0) return;
    if (fds[1].revents & POLLIN) {
      const int accepted = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (accepted < 0) continue;
      std::lock_guard lock(mutex_);
      if (connection_ >= 0) ::close(connection_);
      connection_ = accepted;
      buffer_.clear();
      ++connections_;
      changed_.notify_all();
    } else if (fds[2].revents != 0) {
      on_readable();
    }
  }
}

void FakeDiscordPeer::on_readable() {
  std::uint8_t chunk[4096];
  const ssize_t n = ::recv(connection_, chunk, sizeof(chunk), 0);
  std::lock_guard lock(mutex_);
  if (n <= 0) {
    ::close(connection_);
    connection_ = -1;
    ++hang_ups_;
    changed_.notify_all();
    return;
  }
  buffer_.insert(buffer_.end(), chunk, chunk + n);
  while (buffer_.size() >= 8) {
    const std::uint32_t length = little_endian_at(buffer_, 4);
    if (buffer_.size() < 8 + std::size_t{length}) break;
    const std::uint32_t opcode = little_endian_at(buffer_, 0);
    frames_.push_back(
        {opcode, Json::parse(buffer_.begin() + 8, buffer_.begin() + 8 + length, nullptr, false)});
    buffer_.erase(buffer_.begin(), buffer_.begin() + 8 + length);
    if (opcode == 0) answer_handshake();
  }
  changed_.notify_all();
}

void FakeDiscordPeer::answer_handshake() {
  switch (answer_) {
    case Answer::ready:
      write_all(connection_, discord_frame(1, kReady));
      break;
    case Answer::refuse:
      write_all(connection_, discord_frame(2, R"({"code":4000,"message":"Invalid Client ID"})"));
      break;
    case Answer::garbage:
      write_all(connection_, discord_frame(1, "<html>no</html>"));
      break;
    case Answer::oversized: {
      auto frame = discord_frame(1, R"({"cmd":"DISPATCH"})");
      frame[6] = 0x10;  // declares a megabyte more than it sends
      write_all(connection_, frame);
      break;
    }
    case Answer::silence:
      break;
  }
}

bool FakeDiscordPeer::send_raw(const std::vector<std::uint8_t>& bytes) {
  std::unique_lock lock(mutex_);
  if (!changed_.wait_for(lock, kBound, [this] { return connection_ >= 0; })) return false;
  write_all(connection_, bytes);
  return true;
}

int FakeDiscordPeer::connections() const {
  std::lock_guard lock(mutex_);
  return connections_;
}

int FakeDiscordPeer::hang_ups() const {
  std::lock_guard lock(mutex_);
  return hang_ups_;
}

std::vector<FakeDiscordPeer::Frame> FakeDiscordPeer::frames() const {
  std::lock_guard lock(mutex_);
  return frames_;
}

std::vector<Json> FakeDiscordPeer::activities() const {
  std::vector<Json> result;
  for (const auto& frame : frames()) {
    if (frame.opcode == 1 && frame.payload.is_object() &&
        frame.payload.value("cmd", "") == "SET_ACTIVITY") {
      result.push_back(frame.payload["args"]["activity"]);
    }
  }
  return result;
}

bool FakeDiscordPeer::wait_for_frames(std::size_t count) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, kBound, [&] { return frames_.size() >= count; });
}

bool FakeDiscordPeer::wait_for_hang_ups(int count) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, kBound, [&] { return hang_ups_ >= count; });
}

bool FakeDiscordPeer::wait_for_connections(int count) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, kBound, [&] { return connections_ >= count; });
}

}  // namespace ardesia::testing
