#pragma once

#include <winsock2.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace ardesia::stand_in {

// A WebSocket client (RFC 6455, text frames) over a loopback TCP socket: what
// the DevTools engine speaks to the Chromium it started. Sending is safe from
// any thread; one thread receives.
class WebSocketClient {
 public:
  // Connected and upgraded to 127.0.0.1:`port` at `path`, or null.
  static std::unique_ptr<WebSocketClient> connect(int port, const std::string& path);
  ~WebSocketClient();
  WebSocketClient(const WebSocketClient&) = delete;
  WebSocketClient& operator=(const WebSocketClient&) = delete;

  bool send_text(std::string_view text);
  // The next whole text message; nullopt once the peer closed or the socket
  // was shut down.
  std::optional<std::string> receive();
  // Ends a receive() blocked on another thread.
  void shut_down();

 private:
  explicit WebSocketClient(SOCKET socket);
  bool send_frame(unsigned char opcode, std::string_view payload);
  bool read_exactly(char* into, size_t size);
  bool upgrade(int port, const std::string& path);

  SOCKET socket_;
  std::mutex send_mutex_;
  // Bytes read past the upgrade answer, the start of the first frames.
  std::string pending_;
};

std::string base64(std::string_view bytes);

}  // namespace ardesia::stand_in
