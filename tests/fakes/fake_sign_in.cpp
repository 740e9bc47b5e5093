#include "fakes/fake_sign_in.h"

namespace ardesia::testing {

std::optional<bool> FakeAutostart::is_enabled() {
  calls.push_back("query");
  if (fail_query) return std::nullopt;
  return present;
}

bool FakeAutostart::enable() {
  calls.push_back("enable");
  if (fail_changes) return false;
  present = true;
  return true;
}

bool FakeAutostart::disable() {
  calls.push_back("disable");
  if (fail_changes) return false;
  present = false;
  return true;
}

std::optional<ports::StartupTaskState> FakeStartupTask::state() {
  std::lock_guard lock(mutex_);
  calls_.push_back("state");
  return current;
}

bool FakeStartupTask::disable() {
  std::lock_guard lock(mutex_);
  calls_.push_back("disable");
  if (current != ports::StartupTaskState::Enabled) return false;
  current = ports::StartupTaskState::Disabled;
  return true;
}

bool FakeStartupTask::request_enable() {
  std::lock_guard lock(mutex_);
  calls_.push_back("request_enable");
  // Only the member (Task Manager) or policy can lift these two.
  if (current == ports::StartupTaskState::DisabledByUser ||
      current == ports::StartupTaskState::DisabledByPolicy) {
    return false;
  }
  current = ports::StartupTaskState::Enabled;
  return true;
}

std::vector<std::string> FakeStartupTask::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

bool FakeSchemeRegistration::register_scheme(const std::string& scheme) {
  registered.push_back(scheme);
  return !fail;
}

}  // namespace ardesia::testing
