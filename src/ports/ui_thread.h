#pragma once

#include <functional>

namespace ardesia::ports {

// Hands work to the thread that owns the windows. Safe to call from any thread.
class UiThread {
 public:
  virtual ~UiThread() = default;
  virtual void post(std::function<void()> task) = 0;
};

}  // namespace ardesia::ports
