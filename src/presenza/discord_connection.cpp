#include "presenza/discord_connection.h"

#include "presenza/discord_frames.h"

namespace ardesia::presenza {
namespace {

// Bounds one turn's reading, so a peer that never stops sending cannot hold
// the worker; what is left waits for the next publish.
constexpr int kMaxIncomingPerTurn = 32;

}  // namespace

DiscordConnection::DiscordConnection(ports::DiscordTransport& transport, std::string client_id)
    : transport_(transport), client_id_(std::move(client_id)) {}

DiscordConnection::~DiscordConnection() { close(); }

bool DiscordConnection::connect() {
  close();
  if (!transport_.open()) return false;
  connected_ = true;
  if (!send(Opcode::handshake, Json{{"v", 1}, {"client_id", client_id_}})) return false;
  // Discord answers a good handshake with a READY dispatch and a refused one
  // with a close frame.
  const auto answer = read_frame(transport_);
  if (!answer || answer->opcode != Opcode::frame) {
    close();
    return false;
  }
  return true;
}

void DiscordConnection::set_activity(const Json& activity) {
  Json args = Json::object();
  args["pid"] = transport_.process_id();
  args["activity"] = activity;
  Json message = Json::object();
  message["cmd"] = "SET_ACTIVITY";
  message["args"] = std::move(args);
  message["nonce"] = random_uuid_v4();
  send(Opcode::frame, message);
}

void DiscordConnection::clear_and_close() {
  if (!connected_) return;
  set_activity(nullptr);
  if (connected_) send(Opcode::close, Json::object());
  close();
}

void DiscordConnection::close() {
  if (connected_) transport_.close();
  connected_ = false;
}

void DiscordConnection::take_incoming() {
  for (int taken = 0; taken < kMaxIncomingPerTurn && connected_ && transport_.has_input();
       ++taken) {
    const auto frame = read_frame(transport_);
    if (!frame || frame->opcode == Opcode::close || frame->opcode == Opcode::handshake) {
      close();
    } else if (frame->opcode == Opcode::ping) {
      send(Opcode::pong, frame->payload);
    }
  }
}

bool DiscordConnection::send(Opcode opcode, const Json& payload) {
  if (transport_.write(encode_frame(opcode, payload))) return true;
  close();
  return false;
}

}  // namespace ardesia::presenza
