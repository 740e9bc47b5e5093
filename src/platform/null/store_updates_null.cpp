#include "platform/null/store_updates_null.h"

namespace ardesia::platform {

void NullStoreUpdates::count_updates(std::function<void(std::optional<std::size_t>)> done) {
  ui_.post([done = std::move(done)] { done(std::size_t{0}); });
}

}  // namespace ardesia::platform
