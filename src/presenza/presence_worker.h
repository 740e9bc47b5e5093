#pragma once

#include <cstdint>
#include <optional>

#include "presenza/activity.h"
#include "presenza/discord_connection.h"
#include "presenza/presence_messages.h"
#include "ports/clock.h"
#include "ports/discord_transport.h"

namespace ardesia::presenza {

// What the presence worker knows and does, one message at a time. The thread
// that feeds it lives in Presenza; tests drive it directly with a fake clock.
class PresenceWorker {
 public:
  // A new connection attempt needs this many whole seconds since the last.
  static constexpr std::int64_t kRetrySeconds = 30;

  PresenceWorker(PresenceSettings settings, const ports::Clock& clock,
                 ports::DiscordTransport& transport);

  // One turn of the loop: a message, or nullopt when the wait for one timed out.
  void handle(const std::optional<PresenceMessage>& message);
  // The channel closed: leave Discord.
  void shut_down();

  bool connected() const { return connection_.connected(); }

 private:
  void on(const PageReport& report);
  void on(const MusicReport& report);
  void on(const ClearRequest&);
  void publish();
  bool may_attempt_connection() const;

  const PresenceSettings settings_;
  const ports::Clock& clock_;
  DiscordConnection connection_;
  std::optional<std::int64_t> last_attempt_ms_;
  std::optional<PageReport> page_;
  std::optional<CurrentMusic> music_;
  // Shown as the elapsed time of pages: from the worker's start, not the page's.
  const std::int64_t presence_start_;
};

}  // namespace ardesia::presenza
