#pragma once

#include <thread>

#include "platform/windows/winrt_support_win.h"
#include "shell/store_updates.h"
#include "shell/ui_thread.h"

namespace ardesia::platform {

// The Store's pending updates of this app's packages, through
// Windows.Services.Store.StoreContext, asked on a worker thread of its own so
// the UI thread never waits for the Store.
class WindowsStoreUpdates final : public shell::StoreUpdates {
 public:
  explicit WindowsStoreUpdates(shell::UiThread& ui) : ui_(ui) {}
  void count_updates(std::function<void(std::optional<std::size_t> count)> done) override;

 private:
  shell::UiThread& ui_;
  MultithreadedApartment apartment_;
  // One question at a time: the next starts only after `done` ran. Declared
  // last, so a question still out is stopped and joined first.
  std::jthread worker_;
};

// How many updates the Store has for the app, asked on the calling thread;
// nothing when the Store cannot be asked.
std::optional<std::size_t> count_store_updates(std::stop_token stop);

}  // namespace ardesia::platform
