#pragma once

#include <cstddef>
#include <functional>
#include <optional>

namespace ardesia::ports {

// The Store's view of this app's package.
class StoreUpdates {
 public:
  virtual ~StoreUpdates() = default;
  // How many updates of the app's packages the Store has waiting. `done` runs
  // once on the UI thread, never before the call returns, with nothing when
  // the Store could not be asked. Call on the UI thread.
  virtual void count_updates(std::function<void(std::optional<std::size_t> count)> done) = 0;
};

}  // namespace ardesia::ports
