#pragma once

namespace ardesia::ports {

class Lifecycle {
 public:
  virtual ~Lifecycle() = default;
  // Orderly exit: the window state is saved, then the event loop ends.
  virtual void exit(int code) = 0;
  // Starts a new process of the program and exits this one in order; when the
  // new one cannot be started, this one goes on.
  virtual void restart() = 0;
};

}  // namespace ardesia::ports
