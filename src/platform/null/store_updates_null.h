#pragma once

#include "ports/store_updates.h"
#include "ports/ui_thread.h"

namespace ardesia::platform {

// No Store here: it never has an update waiting.
class NullStoreUpdates final : public ports::StoreUpdates {
 public:
  explicit NullStoreUpdates(ports::UiThread& ui) : ui_(ui) {}
  void count_updates(std::function<void(std::optional<std::size_t>)> done) override;

 private:
  ports::UiThread& ui_;
};

}  // namespace ardesia::platform
