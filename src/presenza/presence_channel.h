#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

#include "presenza/presence_messages.h"

namespace ardesia::presenza {

// Unbounded queue from any thread to the presence worker. Sending never waits.
class PresenceChannel {
 public:
  struct Received {
    bool closed = false;
    // Empty on a timeout (and when closed).
    std::optional<PresenceMessage> message;
  };

  // False once the channel is closed.
  bool send(PresenceMessage message);
  // Waits at most `timeout` for a message. Once closed, reports closed at
  // once: messages still queued no longer matter.
  Received receive_for(std::chrono::milliseconds timeout);
  void close();

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<PresenceMessage> queue_;
  bool closed_ = false;
};

}  // namespace ardesia::presenza
