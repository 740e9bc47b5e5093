#include "presenza/presence_channel.h"

namespace ardesia::presenza {

bool PresenceChannel::send(PresenceMessage message) {
  {
    std::lock_guard lock(mutex_);
    if (closed_) return false;
    queue_.push_back(std::move(message));
  }
  arrived_.notify_one();
  return true;
}

PresenceChannel::Received PresenceChannel::receive_for(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  arrived_.wait_for(lock, timeout, [this] { return closed_ || !queue_.empty(); });
  if (closed_) return {.closed = true, .message = std::nullopt};
  if (queue_.empty()) return {};
  Received received{.closed = false, .message = std::move(queue_.front())};
  queue_.pop_front();
  return received;
}

void PresenceChannel::close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    queue_.clear();
  }
  arrived_.notify_all();
}

}  // namespace ardesia::presenza
