#pragma once

#include <optional>

namespace ardesia::ports {

// The per-user start-at-sign-in entry of the direct-download edition. It
// launches the program with the hidden-start argument ("--nascosta"); on
// Windows it is the Run value "Ardesia", on Linux an XDG autostart entry.
class Autostart {
 public:
  virtual ~Autostart() = default;
  // nullopt when the question itself failed.
  virtual std::optional<bool> is_enabled() = 0;
  virtual bool enable() = 0;
  virtual bool disable() = 0;
};

// The states Windows reports for a package start-up task.
enum class StartupTaskState {
  Disabled,
  DisabledByUser,
  Enabled,
  DisabledByPolicy,
  EnabledByPolicy
};

// The Store edition's package start-up task ("AvvioArdesia"). Every call
// blocks until Windows answers; call it off the UI thread where that matters.
class StartupTask {
 public:
  virtual ~StartupTask() = default;
  // nullopt when the task cannot be found or read.
  virtual std::optional<StartupTaskState> state() = 0;
  virtual bool disable() = 0;
  // Windows may ask the user or refuse; the answer is the task's next state.
  virtual bool request_enable() = 0;
};

}  // namespace ardesia::ports
