#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ports/autostart.h"
#include "ports/scheme_registration.h"

namespace ardesia::testing {

// An autostart entry that is simply present or absent.
class FakeAutostart final : public ports::Autostart {
 public:
  std::optional<bool> is_enabled() override;
  bool enable() override;
  bool disable() override;

  bool present = false;
  bool fail_query = false;
  bool fail_changes = false;
  std::vector<std::string> calls;  // "query", "enable", "disable"
};

// A start-up task whose state the test sets; changes follow Windows' rules
// (a request is granted only from a state the member may change).
class FakeStartupTask final : public ports::StartupTask {
 public:
  std::optional<ports::StartupTaskState> state() override;
  bool disable() override;
  bool request_enable() override;
  std::vector<std::string> calls() const;

  // Read and set by the test only while no toggle thread runs.
  std::optional<ports::StartupTaskState> current = ports::StartupTaskState::Disabled;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> calls_;  // "state", "disable", "request_enable"
};

class FakeSchemeRegistration final : public ports::SchemeRegistration {
 public:
  bool register_scheme(const std::string& scheme) override;
  std::vector<std::string> registered;
  bool fail = false;
};

}  // namespace ardesia::testing
