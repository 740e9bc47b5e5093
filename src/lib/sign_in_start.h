#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace ardesia {

class App;

// Store-edition toggles run on their own threads because Windows blocks them;
// the threads are joined before the app goes away.
class SignInStartWorkers {
 public:
  SignInStartWorkers() = default;
  SignInStartWorkers(const SignInStartWorkers&) = delete;
  SignInStartWorkers& operator=(const SignInStartWorkers&) = delete;
  ~SignInStartWorkers() { wait(); }

  void start(std::function<void()> work);
  // Blocks until every started toggle has finished.
  void wait();

 private:
  struct Worker {
    std::shared_ptr<std::atomic<bool>> done;
    std::jthread thread;
  };
  std::mutex mutex_;
  std::vector<Worker> workers_;
};

// The quick menu's "avvio" value: whether the app starts at sign-in. Any
// failure reads as off. In the Store edition this blocks until Windows answers.
bool sign_in_start_enabled(App& app);

// The quick menu's "avvio" action: switches start at sign-in over, then runs
// the tray refresh. Failures leave the switch as it was. In the Store edition
// the work runs on a new thread and the refresh is posted to the UI thread.
void toggle_sign_in_start(App& app);

}  // namespace ardesia
