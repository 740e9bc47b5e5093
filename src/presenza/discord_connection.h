#pragma once

#include <string>

#include "base/json.h"
#include "presenza/discord_frames.h"
#include "ports/discord_transport.h"

namespace ardesia::presenza {

// The conversation with the local Discord client over a transport: handshake,
// SET_ACTIVITY, clear and close. Any failure leaves it not connected; nothing
// is ever reported to the user.
class DiscordConnection {
 public:
  DiscordConnection(ports::DiscordTransport& transport, std::string client_id);
  ~DiscordConnection();
  DiscordConnection(const DiscordConnection&) = delete;
  DiscordConnection& operator=(const DiscordConnection&) = delete;

  bool connected() const { return connected_; }
  // Opens the transport, sends the handshake and reads Discord's answer.
  bool connect();
  // Sends SET_ACTIVITY without waiting for the answer; a failed write
  // drops the connection.
  void set_activity(const Json& activity);
  // Clears the activity, says goodbye and closes.
  void clear_and_close();
  void close();
  // Reads what Discord sent since the last call (answers, pings) without
  // waiting. A closed peer, a close frame or a malformed frame drops the
  // connection; left unread, answers would pile up in the socket.
  void take_incoming();

 private:
  bool send(Opcode opcode, const Json& payload);

  ports::DiscordTransport& transport_;
  std::string client_id_;
  bool connected_ = false;
};

}  // namespace ardesia::presenza
