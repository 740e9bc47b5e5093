#pragma once

#include <thread>

#include "platform/windows/winrt_support_win.h"
#include "ports/store_updates.h"
#include "ports/ui_thread.h"

namespace ardesia::platform {

// The Store's pending updates of this app's packages, through
// Windows.Services.Store.StoreContext, asked on a worker thread of its own so
// the UI thread never waits for the Store.
class WindowsStoreUpdates final : public ports::StoreUpdates {
 public:
  explicit WindowsStoreUpdates(ports::UiThread& ui) : ui_(ui) {}
  void count_updates(std::function<void(std::optional<std::size_t> count)> done) override;

 private:
  ports::UiThread& ui_;
  MultithreadedApartment apartment_;
  // One question at a time: the next starts only after `done` ran. Declared
  // last, so a question still out is stopped and joined first.
  std::jthread worker_;
};

// How many updates the Store has for the app, asked on the calling thread;
// nothing when the Store cannot be asked.
std::optional<std::size_t> count_store_updates(std::stop_token stop);

}  // namespace ardesia::platform
