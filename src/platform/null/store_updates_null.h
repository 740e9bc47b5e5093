#pragma once

#include "shell/store_updates.h"
#include "shell/ui_thread.h"

namespace ardesia::platform {

// No Store here: it never has an update waiting.
class NullStoreUpdates final : public shell::StoreUpdates {
 public:
  explicit NullStoreUpdates(shell::UiThread& ui) : ui_(ui) {}
  void count_updates(std::function<void(std::optional<std::size_t>)> done) override;

 private:
  shell::UiThread& ui_;
};

}  // namespace ardesia::platform
