#include "lib/worker_threads.h"

#include <system_error>

namespace ardesia {

bool WorkerThreads::start(std::function<void()> work) {
  auto done = std::make_shared<std::atomic<bool>>(false);
  std::lock_guard lock(mutex_);
  // Finished threads are joined (at once) and dropped, so the list stays short.
  std::erase_if(workers_, [](const Worker& worker) { return worker.done->load(); });
  try {
    workers_.push_back({done, std::jthread([done, work = std::move(work)] {
                          work();
                          done->store(true);
                        })});
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

void WorkerThreads::wait() {
  std::vector<Worker> running;
  {
    std::lock_guard lock(mutex_);
    running.swap(workers_);
  }
  running.clear();  // each jthread joins as it is destroyed
}

}  // namespace ardesia
