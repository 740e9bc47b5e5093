#include "websocket_client.h"

#include <ws2tcpip.h>

#include <algorithm>
#include <cstdint>
#include <random>

namespace ardesia::stand_in {
namespace {

constexpr unsigned char kText = 0x1;
constexpr unsigned char kContinuation = 0x0;
constexpr unsigned char kClose = 0x8;
constexpr unsigned char kPing = 0x9;
// Chromium's DevTools messages are far smaller; anything bigger is a fault.
constexpr std::uint64_t kLargestMessage = 256u << 20;

// Winsock started for as long as the process may use it.
bool winsock_started() {
  static const bool started = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  return started;
}

}  // namespace

std::string base64(std::string_view bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t at = 0; at < bytes.size(); at += 3) {
    const size_t left = bytes.size() - at;
    std::uint32_t group = static_cast<unsigned char>(bytes[at]) << 16;
    if (left > 1) group |= static_cast<unsigned char>(bytes[at + 1]) << 8;
    if (left > 2) group |= static_cast<unsigned char>(bytes[at + 2]);
    out += kDigits[(group >> 18) & 63];
    out += kDigits[(group >> 12) & 63];
    out += left > 1 ? kDigits[(group >> 6) & 63] : '=';
    out += left > 2 ? kDigits[group & 63] : '=';
  }
  return out;
}

std::unique_ptr<WebSocketClient> WebSocketClient::connect(int port, const std::string& path) {
  if (!winsock_started()) return nullptr;
  const SOCKET made = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (made == INVALID_SOCKET) return nullptr;
  std::unique_ptr<WebSocketClient> client(new WebSocketClient(made));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<u_short>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(made, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      !client->upgrade(port, path)) {
    return nullptr;
  }
  return client;
}

WebSocketClient::WebSocketClient(SOCKET socket) : socket_(socket) {}

WebSocketClient::~WebSocketClient() { closesocket(socket_); }

void WebSocketClient::shut_down() { shutdown(socket_, SD_BOTH); }

bool WebSocketClient::upgrade(int port, const std::string& path) {
  std::random_device random;
  std::string key_bytes;
  for (int i = 0; i < 16; ++i) key_bytes += static_cast<char>(random() & 0xff);
  const std::string request = "GET " + path +
                              " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                              "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                              "Sec-WebSocket-Key: " +
                              base64(key_bytes) + "\r\nSec-WebSocket-Version: 13\r\n\r\n";
  if (send(socket_, request.data(), static_cast<int>(request.size()), 0) !=
      static_cast<int>(request.size())) {
    return false;
  }
  // The answer's head, bounded: a peer that talks on without ending it is no server of ours.
  std::string answer;
  char buffer[1024];
  while (answer.find("\r\n\r\n") == std::string::npos && answer.size() < 16384) {
    const int got = recv(socket_, buffer, sizeof buffer, 0);
    if (got <= 0) return false;
    answer.append(buffer, got);
  }
  const size_t head_end = answer.find("\r\n\r\n");
  if (head_end == std::string::npos || answer.rfind("HTTP/1.1 101", 0) != 0) return false;
  pending_ = answer.substr(head_end + 4);
  return true;
}

bool WebSocketClient::send_text(std::string_view text) { return send_frame(kText, text); }

// A client masks every frame it sends.
bool WebSocketClient::send_frame(unsigned char opcode, std::string_view payload) {
  std::string frame;
  frame += static_cast<char>(0x80 | opcode);
  const std::uint64_t size = payload.size();
  if (size < 126) {
    frame += static_cast<char>(0x80 | size);
  } else if (size <= 0xffff) {
    frame += static_cast<char>(0x80 | 126);
    frame += static_cast<char>(size >> 8);
    frame += static_cast<char>(size & 0xff);
  } else {
    frame += static_cast<char>(0x80 | 127);
    for (int shift = 56; shift >= 0; shift -= 8) frame += static_cast<char>((size >> shift) & 0xff);
  }
  thread_local std::mt19937 random{std::random_device{}()};
  char mask[4];
  for (char& byte : mask) byte = static_cast<char>(random() & 0xff);
  frame.append(mask, 4);
  for (size_t i = 0; i < payload.size(); ++i) frame += static_cast<char>(payload[i] ^ mask[i % 4]);
  const std::lock_guard lock(send_mutex_);
  for (size_t sent = 0; sent < frame.size();) {
    const int wrote = send(socket_, frame.data() + sent, static_cast<int>(frame.size() - sent), 0);
    if (wrote <= 0) return false;
    sent += static_cast<size_t>(wrote);
  }
  return true;
}

bool WebSocketClient::read_exactly(char* into, size_t size) {
  const size_t from_pending = std::min(size, pending_.size());
  pending_.copy(into, from_pending);
  pending_.erase(0, from_pending);
  for (size_t got = from_pending; got < size;) {
    const int read = recv(socket_, into + got, static_cast<int>(size - got), 0);
    if (read <= 0) return false;
    got += static_cast<size_t>(read);
  }
  return true;
}

std::optional<std::string> WebSocketClient::receive() {
  std::string message;
  for (;;) {
    unsigned char head[2];
    if (!read_exactly(reinterpret_cast<char*>(head), 2)) return std::nullopt;
    const bool final = (head[0] & 0x80) != 0;
    const unsigned char opcode = head[0] & 0x0f;
    const bool masked = (head[1] & 0x80) != 0;
    std::uint64_t size = head[1] & 0x7f;
    if (size >= 126) {
      unsigned char extended[8];
      const int bytes = size == 126 ? 2 : 8;
      if (!read_exactly(reinterpret_cast<char*>(extended), bytes)) return std::nullopt;
      size = 0;
      for (int i = 0; i < bytes; ++i) size = (size << 8) | extended[i];
    }
    if (size + message.size() > kLargestMessage) return std::nullopt;
    char mask[4] = {};
    if (masked && !read_exactly(mask, 4)) return std::nullopt;
    std::string payload(size, '\0');
    if (!read_exactly(payload.data(), payload.size())) return std::nullopt;
    if (masked) {
      for (size_t i = 0; i < payload.size(); ++i) payload[i] ^= mask[i % 4];
    }
    if (opcode == kClose) return std::nullopt;
    if (opcode == kPing) {
      if (!send_frame(0xA, payload)) return std::nullopt;
      continue;
    }
    if (opcode != kText && opcode != kContinuation) continue;  // pongs, binary: not ours
    message += payload;
    if (final) return message;
  }
}

}  // namespace ardesia::stand_in
