#pragma once

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/windows/winrt_support_win.h"
#include "ports/store_updates.h"
#include "ports/ui_thread.h"

namespace ardesia::platform {

// How many updates the Store has for the app, asked on the calling thread;
// nothing when the Store cannot be asked.
std::optional<std::size_t> count_store_updates(std::stop_token stop);

// The Store's pending updates of this app's packages, through
// Windows.Services.Store.StoreContext, asked on a worker thread of its own so
// the UI thread never waits for the Store.
class WindowsStoreUpdates final : public ports::StoreUpdates {
 public:
  using Done = std::function<void(std::optional<std::size_t> count)>;
  // The question itself, asked on the worker; the Store's unless a test gives its own.
  using Question = std::function<std::optional<std::size_t>(std::stop_token stop)>;

  explicit WindowsStoreUpdates(ports::UiThread& ui, Question question = count_store_updates)
      : ui_(ui), question_(std::move(question)) {}
  // A call while a question is out waits for that one's answer, which goes to
  // every caller that waited for it.
  void count_updates(Done done) override;

 private:
  void ask(std::stop_token stop);

  ports::UiThread& ui_;
  const Question question_;
  MultithreadedApartment apartment_;
  std::mutex mutex_;
  std::vector<Done> waiting_;  // a question is out while this is not empty
  // Declared last, so a question still out is stopped and joined first.
  std::jthread worker_;
};

}  // namespace ardesia::platform
