#include "presenza/presence_worker.h"

#include <variant>

namespace ardesia::presenza {

PresenceWorker::PresenceWorker(PresenceSettings settings, const ports::Clock& clock,
                               ports::DiscordTransport& transport)
    : settings_(std::move(settings)),
      clock_(clock),
      connection_(transport, settings_.discord_app_id),
      presence_start_(clock.wall_ms() / 1000) {}

void PresenceWorker::handle(const std::optional<PresenceMessage>& message) {
  if (message) {
    std::visit([this](const auto& m) { on(m); }, *message);
  } else if (page_) {
    // Re-sends the known page, or retries a missing Discord, about every 30 s.
    publish();
  }
}

void PresenceWorker::shut_down() { connection_.close(); }

void PresenceWorker::on(const PageReport& report) {
  page_ = report;
  publish();
}

void PresenceWorker::on(const MusicReport& report) {
  music_ = current_music_from(report);
  if (!page_) page_ = PageReport{"", "/"};
  publish();
}

void PresenceWorker::on(const ClearRequest&) {
  connection_.clear_and_close();
  page_.reset();
}

void PresenceWorker::publish() {
  connection_.take_incoming();
  if (!connection_.connected()) {
    if (!may_attempt_connection()) return;
    last_attempt_ms_ = clock_.monotonic_ms();
    if (!connection_.connect()) return;
  }
  connection_.set_activity(build_activity(settings_, *page_, music_, presence_start_));
}

bool PresenceWorker::may_attempt_connection() const {
  if (!last_attempt_ms_) return true;
  const std::int64_t whole_seconds = (clock_.monotonic_ms() - *last_attempt_ms_) / 1000;
  return whole_seconds >= kRetrySeconds;
}

}  // namespace ardesia::presenza
