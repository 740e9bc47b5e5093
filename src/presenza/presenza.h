#pragma once

#include <memory>
#include <thread>

#include "lib/config.h"
#include "presenza/activity.h"
#include "presenza/presence_channel.h"
#include "presenza/presence_messages.h"
#include "ports/clock.h"
#include "ports/discord_transport.h"

namespace ardesia {

// The handle of the presence worker: the only way the rest of the application
// talks to Discord. Messages queue until the worker takes them; the worker
// runs from start() until this handle is destroyed.
class Presenza {
 public:
  Presenza() = default;
  ~Presenza();
  Presenza(const Presenza&) = delete;
  Presenza& operator=(const Presenza&) = delete;

  // Starts the worker thread, once. The clock must outlive this handle.
  void start(presenza::PresenceSettings settings, const ports::Clock& clock,
             std::unique_ptr<ports::DiscordTransport> transport);
  // Hands a message to the worker without waiting. False only when the worker
  // has ended; senders ignore that.
  bool send(presenza::PresenceMessage message);

 private:
  presenza::PresenceChannel channel_;
  std::unique_ptr<ports::DiscordTransport> transport_;
  std::thread worker_;
};

// The presence's fixed values from the build configuration.
presenza::PresenceSettings presence_settings(const Config& config);

}  // namespace ardesia
