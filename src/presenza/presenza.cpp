#include "presenza/presenza.h"

#include <chrono>

#include "presenza/presence_worker.h"

namespace ardesia {
namespace {

// With a known page, a silent channel still re-sends it (or retries Discord)
// this often.
constexpr std::chrono::seconds kReceiveTimeout{30};

}  // namespace

Presenza::~Presenza() {
  channel_.close();
  if (worker_.joinable()) worker_.join();
}

void Presenza::start(presenza::PresenceSettings settings, const ports::Clock& clock,
                     std::unique_ptr<ports::DiscordTransport> transport) {
  if (worker_.joinable() || !transport) return;
  transport_ = std::move(transport);
  worker_ = std::thread([this, settings = std::move(settings), &clock] {
    presenza::PresenceWorker worker(settings, clock, *transport_);
    for (;;) {
      auto received = channel_.receive_for(kReceiveTimeout);
      if (received.closed) break;
      worker.handle(received.message);
    }
    worker.shut_down();
  });
}

bool Presenza::send(presenza::PresenceMessage message) { return channel_.send(std::move(message)); }

presenza::PresenceSettings presence_settings(const Config& config) {
  return {.discord_app_id = config.discord_app_id,
          .site_origin = config.site_origin,
          .invite_link = config.discord_invite,
          .product_name = config.product_name};
}

}  // namespace ardesia
