#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace ardesia {

// Short jobs that would block the UI thread, each on a thread of its own;
// the threads are joined before their owner goes away. A job hands its
// result back with the UI thread port, never by touching the app's state.
class WorkerThreads {
 public:
  WorkerThreads() = default;
  WorkerThreads(const WorkerThreads&) = delete;
  WorkerThreads& operator=(const WorkerThreads&) = delete;
  ~WorkerThreads() { wait(); }

  // False when the system gives no thread: the job is dropped, never run.
  [[nodiscard]] bool start(std::function<void()> work);
  // Blocks until every started job has finished.
  void wait();

 private:
  struct Worker {
    std::shared_ptr<std::atomic<bool>> done;
    std::jthread thread;
  };
  std::mutex mutex_;
  std::vector<Worker> workers_;
};

}  // namespace ardesia
